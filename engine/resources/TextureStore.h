// The texture cache: decoded pictures shared by every sprite, keyed by the full path of their file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/resources/Texture.h"

namespace engine {

/// One texture per image file. Game thread only.
class TextureStore {
 public:
  static TextureStore& instance();

  /// The texture of an image file (name resolved through Files), read on the first add;
  /// null with a log line when the file is missing or does not decode. The store keeps it.
  Texture* add(const std::string& path);
  /// Keeps a texture made elsewhere (render targets) under its key, replacing any older one; answers it.
  Texture* add(Texture* texture);
  /// The stored texture of a key (full path), or null.
  Texture* find(const std::string& key) const;
  /// Forgets the texture of a key (or of a name, resolved as add does), so a later add reads the
  /// file again. Sprites that hold the texture keep it.
  void remove(const std::string& keyOrName);
  /// Forgets the textures that nothing but the store holds (frames, sprites and the release pool hold).
  void removeUnused();
  /// Forgets every texture.
  void removeAll();

  size_t size() const { return mTextures.size(); }
  std::vector<std::string> keys() const;

 private:
  TextureStore() = default;

  std::map<std::string, Ref<Texture>> mTextures;
};

}  // namespace engine
