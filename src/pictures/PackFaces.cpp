/*
 * Turns each card picture of an officer pack into slot pixels through cardPortrait, one entry a
 * card (empty for a card without a picture), or nothing at all once one picture is refused.
 */
#include "pictures/PackFaces.h"

#include "pictures/PortraitPicture.h"
#include "text/Translate.h"

namespace pictures {

bool packFaces(const cards::OfficerPack& pack, std::vector<std::optional<PortraitPixels>>& out, std::string& message) {
    out.assign(pack.cards.size(), std::nullopt);
    for (std::size_t i = 0; i < pack.cards.size(); ++i) {
        const auto& picture = pack.cards[i].picture;
        if (picture.empty()) continue;
        PortraitPixels face;
        std::string why;
        if (cardPortrait(picture.data(), picture.size(), face, &why) != PictureStatus::Ok) {
            message = text::tr("武将包中的") + cards::packCardName(pack, i) + text::tr("武将卡不能导入：") + why;
            // A refused pack leaves no partial faces behind for the caller.
            out.clear();
            return false;
        }
        out[i] = face;
    }
    return true;
}

}  // namespace pictures
