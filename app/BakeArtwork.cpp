// Draws the toolbar icons, the content tree's icons and the "no words" picture at build time,
// exactly as the program would, into files of raw pixels that go into the program's resources:
//
//   veltaro-bake-artwork OUTDIR CODE...           (the toolbar icons named, the tree's icons
//                                                 and the no-words picture)
//   veltaro-bake-artwork --picture IN.png OUT     (a picture file's pixels, as Qt reads them)
//
// Letters in a picture are drawn with the fonts the program asks for, mapped onto the installed
// faces as the program maps them.
#include "app/Artwork.h"
#include "app/FontSubstitutions.h"

#include <QDir>
#include <QFileInfo>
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

// A picture into OUTDIR under the file name of its place in the program's resources.
bool writeBaked(const QDir &out, const QString &resourcePath, const QImage &picture) {
    return write(out.filePath(QFileInfo(resourcePath).fileName()),
                 Artwork::BakedPictureBytes(picture));
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--picture")) {
        const QImage picture(arguments[2]);
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[2]));
            return 1;
        }
        return write(arguments[3], Artwork::BakedPictureBytes(picture)) ? 0 : 1;
    }
    if (arguments.size() < 2) {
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
        if (!writeBaked(out, Artwork::BakedToolbarPicturePath(code),
                        Artwork::DrawToolbarPicture(code)))
            return 1;
    }
    for (int index = 0; index < Artwork::TreePictureCount; ++index) {
        if (!writeBaked(out, Artwork::BakedTreePicturePath(index), Artwork::DrawTreePicture(index)))
            return 1;
    }
    return writeBaked(out, Artwork::BakedNoticePicturePath(), Artwork::DrawNoticePicture()) ? 0 : 1;
}
