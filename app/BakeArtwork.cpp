// Draws the toolbar icons, the content tree's icons and the "no words" picture at build time,
// exactly as the program would, into files of raw pixels that go into the program's resources:
//
//   veltaro-bake-artwork OUTDIR CODE...
//   veltaro-bake-artwork --notice OUT
//   veltaro-bake-artwork --tree INDEX OUT        (a picture of the content tree, 0 to 4)
//   veltaro-bake-artwork --picture IN.png OUT     (a picture file's pixels, as Qt reads them)
//
// Letters in a picture are drawn with the fonts the program asks for, mapped onto the installed
// faces as the program maps them.
#include "app/Artwork.h"
#include "app/FontSubstitutions.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

namespace {

bool write(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--tree")) {
        bool ok = false;
        const int index = arguments[2].toInt(&ok);
        if (!ok || index < 0 || index >= Artwork::TreePictureCount) {
            std::fprintf(stderr, "no tree picture %s\n", qPrintable(arguments[2]));
            return 1;
        }
        return write(arguments[3], Artwork::BakedPictureBytes(Artwork::DrawTreePicture(index))) ? 0
                                                                                                : 1;
    }
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--notice"))
        return write(arguments[2], Artwork::BakedPictureBytes(Artwork::DrawNoticePicture())) ? 0
                                                                                             : 1;
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--picture")) {
        const QImage picture(arguments[2]);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[2]));
            return 1;
        }
        return write(arguments[3], Artwork::BakedPictureBytes(picture)) ? 0 : 1;
    }
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: veltaro-bake-artwork OUTDIR CODE...\n");
        return 2;
    }
    const QDir out(arguments[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const QString &code : arguments.mid(2)) {
        if (!Artwork::ToolbarIconCodes().contains(code)) {
            std::fprintf(stderr, "no toolbar icon %s\n", qPrintable(code));
            return 1;
        }
        const QByteArray bytes = Artwork::BakedPictureBytes(Artwork::DrawToolbarPicture(code));
        if (!write(out.filePath(code + QStringLiteral(".argb")), bytes))
            return 1;
    }
    return 0;
}
