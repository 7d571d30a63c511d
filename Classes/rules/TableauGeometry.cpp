// Layout numbers shared by the column games.
#include "Classes/rules/TableauGeometry.h"

#include <algorithm>
#include <cmath>

// Computes places and sizes from plain numbers, without touching cards or game state. It centres
// the row of columns, sizes cards for the side layout, squeezes a column that grows too long, and
// lays out the zoom view in a winding path. Fractions are mostly cut off, so results stay on the
// small side.
TableauColumnRow TableauGeometry::rowLocate(int width, int cardWidth, int columns, bool twoRows) {
  const int n = columnsPerRow(columns, twoRows);
  TableauColumnRow row;
  row.gap = std::min((width - n * cardWidth) / (n + 1), int(float(cardWidth) * 0.3f));
  // Width 720, card width 90 and 7 columns give a gap of 90 / 8 = 11 and left = (11 + 720 - 707) /
  // 2 = 12, with 12 left over on the right too. The added gap makes up for the one not needed
  // after the last column.
  row.left = (row.gap + width - n * (cardWidth + row.gap)) / 2;
  return row;
}

int TableauGeometry::sideLayoutCardWidth(int height) {
  // A height of 620 gives 600 / 4 - 2 = 148 and so a width of 98.
  return int(double((height - 20) / 4 - 2) / 1.5);
}

std::optional<std::vector<float>> TableauGeometry::relay(const TableauFan& fan) {
  const int k = int(fan.y.size());
  if (k < 2 || int(fan.open.size()) != k) return std::nullopt;
  const float y1 = fan.y.front();
  const float room = float(fan.bottom) - y1 - fan.cardHeight;
  bool fits = fan.y.back() + fan.cardHeight < float(fan.bottom);
  for (int i = 1; i < k && fits; ++i)
    fits = fan.y[std::size_t(i)] - fan.y[std::size_t(i - 1)] >= float(fan.openStep - 1);
  if (fits && !fan.compact) return std::nullopt;
  const int minStep = std::min(cardHeight(fan.cardWidth) / 20, fan.closedStep);
  // The upper bound is raised to minStep if needed, as clamp requires its bounds in order.
  const float step = std::clamp(room / float(k), float(minStep), float(std::max(minStep, fan.openStep)));
  std::vector<float> out = fan.y;
  if (int(step) == fan.openStep && !fan.compact) {
    for (int i = 1; i < k; ++i) out[std::size_t(i)] = out[std::size_t(i - 1)] + float(fan.openStep);
    return out;
  }
  // Face-down cards below the first face-up one keep the closed step, the face-up run shares the rest.
  const int g = int(std::find(fan.open.begin(), fan.open.end(), true) - fan.open.begin());
  // One more than the number of cards from the first open one on, so f - 2 is the number of gaps
  // between them. Below 3 there is no such gap.
  const int f = k + 1 - g;
  // For 4 closed and 6 open cards, room 150, minStep 6, open step 30 and closed step 10: (150 -
  // 24) / 5 = 25 for the open gaps, then (150 - 125) / 4 = 6 for the closed ones. Together they
  // use 149.
  const int openStep = f < 3 ? 0 : std::min(fan.openStep, int(room - float(g * minStep)) / (f - 2));
  const int closedStep =
      g == 0 ? 0 : std::min(fan.closedStep, std::max(minStep, int(room - float((f - 2) * openStep)) / g));
  for (int i = 1; i < k; ++i) {
    out[std::size_t(i)] =
        out[std::size_t(i - 1)] + float(fan.open[std::size_t(i - 1)] ? openStep : closedStep);
  }
  return out;
}

std::vector<TableauLayoutPoint> TableauGeometry::zoomPoints(int count, int cardWidth, int left, int top,
                                                            int right) {
  std::vector<TableauLayoutPoint> out;
  const float rowStep = float(cardHeight(cardWidth)) * 0.7f;
  const float drop = float(cardHeight(cardWidth)) * 0.015f;
  float x = float(left);
  float y = float(top);
  float step = float(cardWidth) * 0.9f;
  for (int i = 0; i < count; ++i) {
    out.push_back({int(x), int(y)});
    x += step;
    // With left 10, card width 100 and right 400, the first row is at x 10, 100, 190, 280. The
    // next card would end at 470, so x goes back to 280 and the path turns one row lower.
    if (x + float(cardWidth) >= float(right)) {
      x -= step;
      y += rowStep;
      step = -step;
    } else if (x <= float(left)) {
      x = float(left);
      y += rowStep;
      step = -step;
    }
    y += drop;
  }
  return out;
}
