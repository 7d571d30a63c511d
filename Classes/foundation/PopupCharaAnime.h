// The character on a popup's background: its flipbook, as the records and the deal popups run it.
#pragma once

namespace engine {
class Sprite;
}  // namespace engine

namespace PopupCharaAnime {

/// Runs the frames "popup_bg_chara_1" to "_7" on `sprite` in turn, 0.15 s each, for as long as the
/// sprite runs its actions.
void runForever(engine::Sprite* sprite);

}  // namespace PopupCharaAnime
