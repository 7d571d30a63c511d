// TextureStore: one texture per image file, shared by sprites and sheets.
#include "engine/resources/TextureStore.h"

#include "engine/log/Log.h"
#include "engine/resources/Files.h"

namespace engine {
namespace {
constexpr const char* kTag = "TextureStore";
}

TextureStore& TextureStore::instance() {
  // Never destroyed: nodes torn down with the runtime at exit still give their pictures back here.
  static TextureStore* const store = new TextureStore();
  return *store;
}

Texture* TextureStore::add(const std::string& path) {
  if (path.empty()) return nullptr;
  // NOTE: an absolute name is its own key, so a stored texture is found even if its file is gone.
  if (path.front() == '/') {
    if (Texture* stored = find(path)) return stored;
  }
  const std::string key = Files::instance().fullPath(path);
  if (key.empty()) {
    logf(LogPriority::Error, kTag, "no image file %s", path.c_str());
    return nullptr;
  }
  if (Texture* stored = find(key)) return stored;
  Texture* texture = Texture::create(Image::decodeFile(key), key);
  if (!texture) return nullptr;
  mTextures[key] = texture;
  return texture;
}

Texture* TextureStore::add(Texture* texture) {
  if (!texture) return nullptr;
  mTextures[texture->key()] = texture;
  return texture;
}

Texture* TextureStore::find(const std::string& key) const {
  auto it = mTextures.find(key);
  return it == mTextures.end() ? nullptr : it->second.get();
}

void TextureStore::remove(const std::string& keyOrName) {
  if (mTextures.erase(keyOrName) > 0) return;
  const std::string key = Files::instance().fullPath(keyOrName);
  if (!key.empty()) mTextures.erase(key);
}

void TextureStore::removeUnused() {
  // NOTE: a texture is unused when the store's reference is its only one; frames, sprites and the
  // release pool all count as users.
  for (auto it = mTextures.begin(); it != mTextures.end();) {
    if (it->second->referenceCount() == 1) {
      it = mTextures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureStore::removeAll() {
  mTextures.clear();
}

std::vector<std::string> TextureStore::keys() const {
  std::vector<std::string> result;
  result.reserve(mTextures.size());
  for (const auto& [key, texture] : mTextures) result.push_back(key);
  return result;
}

}  // namespace engine
