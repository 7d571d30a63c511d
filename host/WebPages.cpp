// The desktop's plain page reading: enough of HTML to show what a page says, nothing of its looks.
#include "host/WebPages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/TextLabel.h"

namespace host {
namespace {

// Sizes in design points, as a phone's web view shows text beside the game's labels.
constexpr float kTitleSize = 15;
constexpr float kTextSize = 11;
constexpr float kMargin = 8;
constexpr float kFrameWidth = 2;
constexpr const char* kCouldNotLoad = "could not load";

std::string lower(std::string text) {
  // The bytes go through unsigned char because tolower is undefined for negative values. One byte
  // comes out for each byte in, so a position found in a lowered copy also indexes the original
  // text; element and blocksOf depend on that.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The tag's name at `at` (just past '<'), lower case, without a leading '/'.
std::string tagName(const std::string& html, size_t at) {
  // Skipping the slash gives "</p>" and "<p>" the same name, so blocksOf ends a block at either
  // one.
  if (at < html.size() && html[at] == '/') ++at;
  // Digits belong to the name, so "h1" is read whole, while "br/" stops at "br". A '<' followed by
  // '!' or a space gives an empty name.
  size_t end = at;
  while (end < html.size() && std::isalnum(static_cast<unsigned char>(html[end]))) ++end;
  return lower(html.substr(at, end - at));
}

bool isBlockTag(const std::string& name) {
  // Tags missing from this list only vanish: "a<b>b</b>c" becomes "abc", with no space put in.
  static const char* const kBlocks[] = {"p",  "br", "div", "h1", "h2", "h3",    "h4",      "h5",     "h6",
                                        "li", "tr", "ul",  "ol", "hr", "table", "section", "article"};
  return std::any_of(std::begin(kBlocks), std::end(kBlocks), [&](const char* b) { return name == b; });
}

void appendUtf8(std::string& out, uint32_t cp) {
  // Zero, surrogates and values past the last code point have no use as text, so they become
  // U+FFFD, which the third branch writes as EF BF BD.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    // The lead byte carries the high bits and each following byte six more. U+00E9 gives 0xC0 | 3
    // and 0x80 | 0x29, the bytes C3 A9.
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    // U+1F600 comes out as F0 9F 98 80.
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The entity at `at` ('&') decoded onto `out`; answers where the text goes on. An unknown one stays.
size_t decodeEntity(const std::string& html, size_t at, std::string& out) {
  const size_t end = html.find(';', at);
  // At most nine characters may stand between '&' and ';'. An ampersand in running text, with a
  // semicolon far behind it, is therefore kept as a plain character, and reading goes on right
  // after it.
  if (end == std::string::npos || end - at > 10) {
    out += '&';
    return at + 1;
  }
  const std::string name = html.substr(at + 1, end - at - 1);
  static const std::pair<const char*, const char*> kNamed[] = {{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                                               {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  for (const auto& [entity, text] : kNamed) {
    if (name == entity) {
      out += text;
      return end + 1;
    }
  }
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    char* stop = nullptr;
    const unsigned long cp = std::strtoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
    // The number counts only if strtoul consumed the whole name: "&#65;" gives "A", but "&#65z;"
    // stops at the 'z' and stays as written.
    if (stop != nullptr && *stop == '\0') {
      // Larger numbers are capped at 0x110000, one past the last code point, which appendUtf8
      // turns into U+FFFD.
      appendUtf8(out, uint32_t(std::min(cp, 0x110000UL)));
      return end + 1;
    }
  }
  // Only the ampersand is written here; the caller then reads the name and its semicolon as
  // ordinary text.
  out += '&';
  return at + 1;
}

// Text with its white space runs folded to one space, and trimmed.
std::string folded(const std::string& text) {
  std::string out;
  // A space is only remembered here and gets written when another visible character follows.
  // Trailing space is therefore never written, and leading space is dropped because out is still
  // empty: "  a \n b " becomes "a b".
  bool space = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The text between the first <name ...> and its </name>, or npos bounds.
std::pair<size_t, size_t> element(const std::string& html, const std::string& lowered,
                                  const std::string& name) {
  // The prefix alone would also match a longer name, as "<titles>" for "title", so the search
  // moves on while a letter or digit follows. If the text ends right after the name, the subscript
  // reads the string's terminating null and the loop stops.
  size_t open = lowered.find("<" + name);
  while (open != std::string::npos &&
         std::isalnum(static_cast<unsigned char>(lowered[open + 1 + name.size()])))
    open = lowered.find("<" + name, open + 1);
  if (open == std::string::npos) return {std::string::npos, std::string::npos};
  // The content starts after the '>' so that the opening tag's attributes stay out of it.
  const size_t start = html.find('>', open);
  if (start == std::string::npos) return {std::string::npos, std::string::npos};
  // Without a closing tag the element runs to the end of the text, so a page that was cut off
  // still shows what arrived.
  const size_t close = lowered.find("</" + name, start);
  return {start + 1, close == std::string::npos ? html.size() : close};
}

// Plain text of markup, blocks split where a block tag stands; scripts and styles dropped whole.
std::vector<std::string> blocksOf(const std::string& html) {
  std::vector<std::string> blocks;
  std::string current;
  // A block that folds to nothing is dropped, so "</p><p>" makes one break and no empty paragraph.
  // The gathered text is cleared either way.
  auto endBlock = [&] {
    std::string text = folded(current);
    if (!text.empty()) blocks.push_back(std::move(text));
    current.clear();
  };
  // Tags are matched in the lowered copy, while the text is taken from html and keeps its case.
  const std::string lowered = lower(html);
  size_t at = 0;
  while (at < html.size()) {
    const char c = html[at];
    if (c == '&') {
      // The decoded text goes straight to current and is not scanned again, so "&lt;b&gt;" shows
      // as "<b>" instead of being taken for a tag. The position returned is always past the '&',
      // which keeps the loop moving.
      at = decodeEntity(html, at, current);
      continue;
    }
    if (c != '<') {
      current += c;
      ++at;
      continue;
    }
    const std::string name = tagName(html, at + 1);
    // A comment ends at "-->" and not at the first '>', so tags inside it neither show nor split
    // blocks.
    if (lowered.compare(at, 4, "<!--") == 0) {
      const size_t end = html.find("-->", at);
      at = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    // Only an opening tag starts a skip; a stray closing one is dropped further down like other
    // tags. An element that is never closed takes the rest of the text with it.
    if (html[at + 1] != '/' && (name == "script" || name == "style" || name == "head")) {
      const size_t end = lowered.find("</" + name, at);
      const size_t past = end == std::string::npos ? std::string::npos : html.find('>', end);
      at = past == std::string::npos ? html.size() : past + 1;
      continue;
    }
    // "One<br>Two" ends the block "One" at the tag and leaves "Two" to gather in the next.
    if (isBlockTag(name)) endBlock();
    const size_t end = html.find('>', at);
    at = end == std::string::npos ? html.size() : end + 1;
  }
  // Text after the last block tag has nothing else to end it.
  endBlock();
  return blocks;
}

// The UTF-8 text cut into its code points.
std::vector<std::string> codePoints(const std::string& text) {
  // A byte with the top bits 10 continues the character before it, so C3 A9 stays one piece and a
  // line break never falls inside a character. Each round takes at least one byte, so malformed
  // text also comes to an end.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    out.push_back(text.substr(i, next - i));
    i = next;
  }
  return out;
}

// The font arguments match those of linesAt, so text is wrapped at the measure it is drawn with.
float widthOf(const std::string& text, float fontSize) {
  return engine::TextLabel::measure(text, "", fontSize).width;
}

// A label of lines whose top-left corner stands at `topLeft` of its parent.
engine::TextLabel* linesAt(const std::vector<std::string>& lines, float fontSize, engine::Vec2 topLeft,
                           engine::Color3B color) {
  // The newline depends on text being non-empty, so blank lines after the first one survive: "a",
  // "", "b" joins to "a\n\nb".
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  engine::TextLabel* label = engine::TextLabel::create(text, "", fontSize);
  label->setAnchorPoint(engine::Vec2(0, 1));
  label->setPosition(topLeft);
  label->setColor(color);
  return label;
}

void addFrame(engine::Node* root, engine::Size size, float width) {
  const engine::Color4B grey(150, 150, 150, 255);
  // Bottom, top, left and right bars. They overlap at the corners, which does not show because all
  // have the same opaque grey.
  const engine::Rect sides[] = {{0, 0, size.width, width},
                                {0, size.height - width, size.width, width},
                                {0, 0, width, size.height},
                                {size.width - width, 0, width, size.height}};
  for (const engine::Rect& side : sides) {
    engine::SolidLayer* bar = engine::SolidLayer::create(grey, side.size.width, side.size.height);
    bar->setPosition(side.origin);
    root->addChild(bar);
  }
}

// The page's nodes in pixels of a box of `size`, origin bottom left.
engine::Node* pageNodes(const WebPage& page, engine::Size size, float scale) {
  engine::Node* root = engine::Node::create();
  root->setContentSize(size);
  root->addChild(engine::SolidLayer::create(engine::Color4B(255, 255, 255, 255), size.width, size.height));
  const float margin = kMargin * scale;
  // In a box narrower than its two margins the difference is negative: 10 wide with margins of 8
  // gives -6. The floor of 1 keeps the wrapping width positive.
  const float width = std::max(1.0f, size.width - 2 * margin);
  if (page.state == WebPage::State::Failed) {
    addFrame(root, size, kFrameWidth * scale);
    engine::TextLabel* label = linesAt({kCouldNotLoad}, kTextSize * scale, {margin, size.height - margin},
                                       engine::Color3B(90, 90, 90));
    // linesAt anchors a label at its top left; the new anchor and position replace that and centre
    // the message in the box.
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    root->addChild(label);
    return root;
  }
  // A loading page keeps just the white ground added above.
  if (page.state == WebPage::State::Loading) return root;
  float top = size.height - margin;
  if (!page.title.empty()) {
    const float titleSize = kTitleSize * scale;
    const std::vector<std::string> lines = wrapText(page.title, titleSize, width);
    root->addChild(linesAt(lines, titleSize, {margin, top}, engine::Color3B(20, 20, 20)));
    // The text starts below all title lines plus one margin: two lines of height 18 and a margin
    // of 8 lower top by 44.
    top -= float(lines.size()) * engine::TextLabel::measure("M", "", titleSize).height + margin;
  }
  const float textSize = kTextSize * scale;
  std::vector<std::string> lines;
  for (const std::string& paragraph : page.paragraphs) {
    // The paragraphs share one label, so an empty line sets them apart. None is put before the
    // first.
    if (!lines.empty()) lines.push_back("");
    for (std::string& line : wrapText(paragraph, textSize, width)) lines.push_back(std::move(line));
  }
  if (!lines.empty()) root->addChild(linesAt(lines, textSize, {margin, top}, engine::Color3B(40, 40, 40)));
  return root;
}

}  // namespace

WebPage readWebPage(const std::string& html) {
  WebPage page;
  page.state = WebPage::State::Loaded;
  const std::string lowered = lower(html);
  // The title is read on its own because blocksOf drops the head with everything in it. Passing
  // only the element's content avoids that.
  const auto [titleStart, titleEnd] = element(html, lowered, "title");
  if (titleStart != std::string::npos) {
    std::vector<std::string> title = blocksOf(html.substr(titleStart, titleEnd - titleStart));
    // A block tag inside the title would split it, so the parts are joined again with spaces.
    for (const std::string& part : title) page.title += (page.title.empty() ? "" : " ") + part;
  }
  const auto [bodyStart, bodyEnd] = element(html, lowered, "body");
  // Without a body tag the whole text is read, and blocksOf leaves out a head if there is one.
  page.paragraphs =
      bodyStart != std::string::npos ? blocksOf(html.substr(bodyStart, bodyEnd - bodyStart)) : blocksOf(html);
  return page;
}

std::vector<std::string> wrapText(const std::string& text, float fontSize, float width) {
  std::vector<std::string> lines;
  std::string line;
  // The gap counts towards the width only when the piece joins a line, and is dropped when the
  // piece starts a new one. The first piece on a line is taken even if it is too wide; otherwise a
  // character wider than the line could never be placed.
  auto place = [&](const std::string& piece, const std::string& gap) {
    if (line.empty() || widthOf(line + gap + piece, fontSize) <= width) {
      line += (line.empty() ? "" : gap) + piece;
      return;
    }
    lines.push_back(line);
    line = piece;
  };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // This may pass the end of the text by one, which the loop condition accepts.
    at = end + 1;
    if (word.empty()) continue;
    if (widthOf(word, fontSize) <= width) {
      place(word, " ");
      continue;
    }
    // Wider than a line: it breaks where it must, character by character.
    bool first = true;
    // Only the first character brings the space, so a long word begins on the current line if
    // there is room there. The word after it continues on the line where its last character
    // landed.
    for (const std::string& cp : codePoints(word)) {
      place(cp, first ? " " : "");
      first = false;
    }
  }
  // Empty text, or text of spaces alone, gives no lines at all.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void drawWebPage(engine::Image& picture, const engine::Rect& rect, const WebPage& page, float scale) {
  // The edges are rounded, not the width, so rectangles that share an edge still meet: 10.4 to
  // 20.6 becomes 10 to 21.
  const engine::PixelBox box{int(std::lround(rect.getMinX())), int(std::lround(rect.getMinY())),
                             int(std::lround(rect.getMaxX())), int(std::lround(rect.getMaxY()))};
  const engine::PixelBox clip = box.intersect(engine::PixelBox{0, 0, picture.width(), picture.height()});
  if (clip.empty()) return;
  // The layout uses the full box and not the clipped one, so a page partly outside the picture
  // keeps its line breaks.
  const engine::Size size(float(box.x1 - box.x0), float(box.y1 - box.y0));
  engine::Node* root = pageNodes(page, size, scale);
  // The box's bottom left corner, in the picture's pixels counted from its bottom.
  root->setPosition(engine::Vec2(float(box.x0), float(picture.height() - box.y1)));
  engine::Renderer::renderInto(picture, root, engine::Renderer::pixelTransform(picture.height(), 1), clip);
}

}  // namespace host
