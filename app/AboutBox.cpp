/*
 * Builds the program's about dialog as a column of word-wrapped, mouse-selectable labels showing
 * the version, the licence, the libraries and fonts, and the records folder, with an OK button and
 * a second button below them. The constructor keeps the folder path and the Dialogs reference.
 * openRecordsFolder uses both later, when the second button is clicked, to open the folder or
 * report why it could not.
 */
#include "app/AboutBox.h"

#include "common/Dialogs.h"
#include "common/ProgramVersion.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The label is made without a parent; adding it to the layout, which is set on the dialog, makes
// the dialog its parent, so the dialog deletes it. The object name lets each label be found by
// name.
QLabel *addText(QVBoxLayout *layout, const QString &name, const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Selectable by mouse only, so the version or the folder path can be copied but never edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return label;
}

} // namespace

AboutBox::AboutBox(const QString &recordsFolder, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_recordsFolder(recordsFolder)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(Title());
    setAccessibleName(Title());
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);

    QLabel *name = addText(
        layout, QStringLiteral("lblAboutName"),
        QStringLiteral("Veltaro 初中英语  版本 %1").arg(QString::fromLatin1(ProgramVersion)));
    // The font is taken from the label itself, so the heading keeps the dialog's face: a 9 pt
    // default becomes 11.7 pt bold.
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    addText(layout, QStringLiteral("lblAboutLicence"),
            QStringLiteral("Veltaro 是自由软件，按 GNU 通用公共许可证第3版或更新版本"
                           "（GPL-3.0-or-later）发布，不提供任何担保。"));
    addText(
        layout, QStringLiteral("lblAboutCredits"),
        QStringLiteral("用到的软件库：Qt %1（界面）、SDL2（播放和录音）、libsndfile（声音文件）、"
                       "libmpg123（MP3 解码）、pugixml（读写 XML）。\n"
                       "用到的字体：Noto Sans CJK / Noto Serif CJK（思源黑体、思源宋体，"
                       "SIL 开放字体许可证）。")
            .arg(QString::fromLatin1(qVersion())));
    addText(layout, QStringLiteral("lblAboutRecords"),
            QStringLiteral("学习记录保存在：\n%1").arg(QDir::toNativeSeparators(m_recordsFolder)));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnAboutOk"));
    QPushButton *open =
        buttons->addButton(QStringLiteral("打开学习记录文件夹(&O)"), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("btnOpenRecords"));
    open->setAccessibleName(QStringLiteral("打开学习记录文件夹"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(open, &QPushButton::clicked, this, &AboutBox::openRecordsFolder);
    setMinimumWidth(460);
}

void AboutBox::openRecordsFolder() {
    // The learner's copy of the records is made by the first save; until then its folder
    // above is where they will be.
    QDir folder(m_recordsFolder);
    // Only one level is climbed; QDir::cdUp leaves the path unchanged when the parent is missing
    // too, and then the folder as given is passed on.
    if (!folder.exists())
        folder.cdUp();
    // The error message names the path actually tried, which after cdUp is the parent folder.
    if (!m_dialogs.openUrl(QUrl::fromLocalFile(folder.absolutePath())))
        m_dialogs.error(this, Title(),
                        QStringLiteral("无法打开文件夹：\n%1")
                            .arg(QDir::toNativeSeparators(folder.absolutePath())));
}
