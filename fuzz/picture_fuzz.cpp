// Any bytes as a picture to import, through the whole path: decode (Qt's
// decoders and plugins, HEIC and AVIF told apart, size limits first), crop
// (the default frame, and one taken from the input's last eight bytes), the
// crop dialog's preview from its working copy, scale, reduce to 256 colours,
// slot bytes.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <set>

#include "FuzzCheck.h"
#include "pictures/PictureQt.h"
#include "pictures/PortraitPicture.h"

namespace {

void check(const pictures::PortraitSource& source) {
    FUZZ_CHECK(source.rgb.size() == std::size_t(kPortraitWidth * kPortraitHeight));
    FUZZ_CHECK(source.width > 0 && source.height > 0);
    FUZZ_CHECK(source.width <= pictures::kMaxPictureSide && source.height <= pictures::kMaxPictureSide);
    std::set<std::uint32_t> distinct;
    for (std::uint32_t c : source.rgb) {
        FUZZ_CHECK((c >> 24) == 0xFF);  // transparency is flattened
        distinct.insert(c & 0xFFFFFFu);
    }
    const ReducedPicture reduced = reduceColours(source.rgb.data(), source.rgb.size());
    FUZZ_CHECK(reduced.colours >= 1 && reduced.colours <= 256);
    for (std::uint8_t i : reduced.index) FUZZ_CHECK(i < reduced.colours);
    // Few colours go through exactly.
    if (distinct.size() <= 256) {
        const auto back = expand(reduced);
        for (std::size_t i = 0; i < back.size(); ++i) FUZZ_CHECK(back[i] == (source.rgb[i] & 0xFFFFFFu));
    }
    const PortraitPixels slot = pictures::slotPicture(reduced);
    FUZZ_CHECK(std::equal(slot.index.begin(), slot.index.end(), reduced.index.begin()));
    for (int i = reduced.colours; i < 256; ++i) FUZZ_CHECK(slot.rgb[std::size_t(i)] == 0);
}

}  // namespace

FUZZ_MAX_LEN(pictures::kMaxPictureBytes)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pictures::ensurePictureFormats();
    pictures::PortraitSource source;
    const auto whole = pictures::portraitFromBytes(data, size, nullptr, source);
    FUZZ_CHECK(whole != pictures::PictureStatus::CropOutside);
    if (whole == pictures::PictureStatus::Ok) check(source);
    if (size >= 8) {
        std::uint16_t v[4];
        std::memcpy(v, data + size - 8, 8);
        const pictures::CropRect crop{int(v[0] % 4096) - 8, int(v[1] % 4096) - 8, int(v[2] % 4096), int(v[3] % 4096)};
        pictures::PortraitSource cropped;
        const auto s = pictures::portraitFromBytes(data, size, &crop, cropped);
        if (s == pictures::PictureStatus::Ok) {
            FUZZ_CHECK(crop.x >= 0 && crop.y >= 0 && crop.w > 0 && crop.h > 0);
            check(cropped);
        }
        if (s == pictures::PictureStatus::Ok) {
            QImage picture;
            FUZZ_CHECK(pictures::decodePicture(data, size, picture) == pictures::PictureStatus::Ok);
            const pictures::WorkingPicture working(picture);
            FUZZ_CHECK(working.working().width() <= std::max(picture.width(), pictures::WorkingPicture::kWorkingSide));
            const auto preview = working.previewPixels(QRect(crop.x, crop.y, crop.w, crop.h));
            FUZZ_CHECK(preview.size() == std::size_t(kPortraitWidth * kPortraitHeight));
            for (std::uint32_t c : preview) FUZZ_CHECK((c >> 24) == 0xFF);
        }
        // A crop never turns a picture that decodes into one that does not.
        FUZZ_CHECK((s == pictures::PictureStatus::Ok || s == pictures::PictureStatus::CropOutside) ==
                   (whole == pictures::PictureStatus::Ok));
    }
    return 0;
}
