#include "picker/OutsidePicture.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <optional>

#include "pictures/PictureQt.h"
#include "widgets/FsPath.h"

namespace {

bool isRemote(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
}

// The picture's own limits, said of a picture that has no file name.
QString refusalOf(pictures::PictureStatus status, PictureCarrier carrier) {
    const QString what = carrier == PictureCarrier::Clipboard ? QCoreApplication::translate("OutsidePicture", "剪贴板中的图片")
                                                              : QCoreApplication::translate("OutsidePicture", "拖入的图片");
    return QString::fromStdString(pictures::pictureMessage(status, std::filesystem::path())) + what;
}

OutsidePicture refused(const QString& text) { return {QImage(), text}; }

}  // namespace

bool offersPicture(const QMimeData* mime) {
    if (!mime) return false;
    if (mime->hasUrls() || mime->hasImage()) return true;
    for (const QString& format : mime->formats())
        if (format.startsWith(QLatin1String("image/"))) return true;
    return false;
}

OutsidePicture pictureFromMime(const QMimeData* mime, PictureCarrier carrier) {
    const QList<QUrl> urls = mime && mime->hasUrls() ? mime->urls() : QList<QUrl>();
    // A picture file: read as 导入图片… reads it.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString file = url.toLocalFile();
        const auto path = toFsPath(file);
        OutsidePicture got;
        if (const auto s = pictures::readPicture(path, got.picture); s != pictures::PictureStatus::Ok)
            return refused(QString::fromStdString(pictures::pictureMessage(s, path)));
        return got;
    }
    // A picture's bytes (a browser's image/png): its size is checked before
    // it is decoded. The first kind that decodes is taken; when none does,
    // the first refusal is told, and the same picture as another program
    // decoded it is not taken instead.
    if (mime) {
        std::optional<pictures::PictureStatus> failed;
        for (const QString& format : mime->formats()) {
            if (!format.startsWith(QLatin1String("image/"))) continue;
            const QByteArray bytes = mime->data(format);
            if (bytes.isEmpty()) continue;
            OutsidePicture got;
            const auto s = pictures::decodePicture(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                   std::size_t(bytes.size()), got.picture);
            if (s == pictures::PictureStatus::Ok) return got;
            if (!failed) failed = s;
        }
        if (failed) return refused(refusalOf(*failed, carrier));
        // A picture another program decoded (Qt's own kind, a bitmap on the
        // Windows clipboard): held to the same size.
        if (mime->hasImage()) {
            OutsidePicture got;
            got.picture = qvariant_cast<QImage>(mime->imageData());
            if (const auto s = pictures::checkDecodedPicture(got.picture); s != pictures::PictureStatus::Ok)
                return refused(refusalOf(s, carrier));
            return got;
        }
    }
    // An address on the net: not fetched.
    QUrl remote;
    for (const QUrl& url : urls)
        if (isRemote(url)) {
            remote = url;
            break;
        }
    if (remote.isEmpty() && mime && mime->hasText()) {
        const QUrl typed(mime->text().trimmed(), QUrl::StrictMode);
        if (typed.isValid() && isRemote(typed)) remote = typed;
    }
    if (!remote.isEmpty())
        return refused(QCoreApplication::translate("OutsidePicture", "编辑器不从网上下载图片：\n%1\n\n请先把图片保存到电脑上，再导入那个文件；"
                                                                "或者在浏览器中复制图片，再在这里粘贴。")
                           .arg(remote.toDisplayString()));
    return refused(carrier == PictureCarrier::Clipboard
                       ? QCoreApplication::translate("OutsidePicture", "剪贴板中没有图片。\n\n请先复制一张图片或一个图片文件，再粘贴。")
                       : QCoreApplication::translate("OutsidePicture", "拖入的内容中没有图片，也没有图片文件。"));
}
