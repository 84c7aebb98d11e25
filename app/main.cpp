#include "content/ContentPaths.h"
#include "content/Settings.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltaro"));
    const ContentPaths paths(QApplication::applicationDirPath());
    const SettingsLoad load = LoadSettings(paths);
    if (!load.ok) {
        QMessageBox::information(nullptr, StartupFailureTitle(), StartupFailureText());
        return 1;
    }
    QLabel window(QStringLiteral("Veltaro — 教材版本：《%1》").arg(load.settings.publisher));
    window.setWindowTitle(QStringLiteral("Veltaro"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
