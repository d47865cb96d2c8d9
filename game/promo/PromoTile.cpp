#include "game/promo/PromoTile.h"

#include "engine/core/Platform.h"
#include "engine/net/Http.h"

namespace drev::game {

void PromoTile::Hide() {
    // Hidden while a fetch and its picture are under way: a picture still coming belongs to the old pick.
    DropThumb();
    SetOpacity(0);
}

void PromoTile::DropThumb() {
    if (thumbRoutine_) StopCoroutine(thumbRoutine_);
    thumbRoutine_ = {};
    if (thumb_ && !thumb_->isDone()) thumb_->Cancel();
    thumb_ = nullptr;
}

void PromoTile::setThumb() {
    // The step started last wins: one picture download at a time however many games share a place.
    DropThumb();
    thumb_ = Http::GetPicture(thumbURL);
    thumbRoutine_ = StartCoroutine(ShowWhenArrived(thumb_, promoText));
}

Routine PromoTile::ShowWhenArrived(DownloadHandle picture, std::string text) {
    co_await WaitForDownload{picture};
    // Complete, and decoded: a failed or damaged picture is never shown.
    if (picture->progress() != 1.0f) co_return;
    promoImage->texture = picture->texture();
    caption()->text = text;
    SetOpacity(1);
}

void PromoTile::goPromoGame() {
    if (!Shown()) return;
    Application::OpenURL(link);
    StartFetch();
}

}  // namespace drev::game
