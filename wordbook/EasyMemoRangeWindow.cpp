/*
 * A range-choice window for easy memorisation. The learner picks a volume, how many groups to
 * split its words into and which group, sees how many words that group holds, and starts an
 * EasyMemoWindow on it. Controls are built on the first show or the first selectRange. Every combo
 * box change goes through selectRange, which clamps the range, refills the group list under the
 * m_selecting guard and recounts through compute. start rereads the word file before opening the
 * memorisation window and hides this one.
 */
#include "wordbook/EasyMemoRangeWindow.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"
#include "wordbook/EasyMemoWindow.h"
#include "wordbook/WindowStyle.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// A separate top-level window that stays above others, at a fixed 460 by 330.
EasyMemoRangeWindow::EasyMemoRangeWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_context(context) {
    // Created at start with the program: the controls wait for the first show.
    setObjectName(QStringLiteral("Tfrm_BDC_FW"));
    setWindowTitle(QStringLiteral("轻松背单词——范围选择"));
    setFixedSize(460, 330);
}

// This runs once: a non-null m_book marks the controls as built, and both showEvent and
// selectRange test it.
void EasyMemoRangeWindow::build() {
    auto *title = new QLabel(QStringLiteral("分组背单词"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *remembered = new QLabel(QStringLiteral("软件会自动记录上次进行练习选择的内容"), this);
    remembered->setObjectName(QStringLiteral("Label2"));
    QPalette rememberedPalette = remembered->palette();
    rememberedPalette.setColor(QPalette::WindowText, QColor(90, 90, 90));
    remembered->setPalette(rememberedPalette);

    m_book = new QComboBox(this);
    m_book->setObjectName(QStringLiteral("cmb_book"));
    // Combo index 0 is volume 1, and wordFile adds the 1 back.
    for (int volume = 1; volume <= VolumeCount; ++volume)
        m_book->addItem(VolumeName(volume));
    m_groupCount = new QComboBox(this);
    m_groupCount->setObjectName(QStringLiteral("cmb_zushu"));
    m_groupCount->addItems(GroupCountItems());
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("cmb_curzu"));
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblinfo"));
    QPalette infoPalette = m_info->palette();
    infoPalette.setColor(QPalette::WindowText, QColor(200, 40, 40));
    m_info->setPalette(infoPalette);
    auto *start = new QPushButton(QStringLiteral("开始背单词"), this);
    start->setObjectName(QStringLiteral("btnkey"));
    start->setFixedHeight(40);

    // Choosing another book resets the group count and the group to their first items. The
    // m_selecting test ignores the signals that selectRange causes when it sets the indexes
    // itself.
    connect(m_book, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_selecting)
            selectRange({index, 0, 0});
    });
    connect(m_groupCount, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_selecting)
            selectRange({m_range.volume, index, 0});
    });
    // The index is -1 while the list is empty, which is not a group.
    connect(m_group, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_selecting && index >= 0)
            selectRange({m_range.volume, m_range.groupCount, index});
    });
    connect(start, &QPushButton::clicked, this, &EasyMemoRangeWindow::start);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("教材："), m_book);
    form->addRow(QStringLiteral("分组："), m_groupCount);
    form->addRow(QStringLiteral("当前组："), m_group);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    layout->addWidget(title);
    layout->addWidget(remembered);
    layout->addSpacing(10);
    layout->addLayout(form);
    layout->addWidget(m_info);
    layout->addStretch(1);
    layout->addWidget(start);
}

QString EasyMemoRangeWindow::wordFile() const {
    // m_range.volume is the 0-based combo index, so volume index 0 reads the word file of volume
    // 1.
    return m_context.layout().wordFile(m_range.volume + 1);
}

void EasyMemoRangeWindow::showEvent(QShowEvent *event) {
    if (!m_book) {
        build();
        showControlsMadeWhileShowing(this);
    }
    // The window is centred on the primary screen at every show, not only the first.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QWidget::showEvent(event);
    // The last range chosen in this run; 七年级上册, 分成10组, 第1组 the first time.
    selectRange(m_range);
}

void EasyMemoRangeWindow::selectRange(const EasyMemoRange &range) {
    if (!m_book)
        build();
    m_selecting = true;
    // Each field is clamped to its list. For example, if the chosen count gives N groups, a group
    // of N or more becomes N - 1.
    m_range.volume = qBound(0, range.volume, VolumeCount - 1);
    m_range.groupCount = qBound(0, range.groupCount, 4);
    const int groups = GroupCountAt(m_range.groupCount);
    m_range.group = qBound(0, range.group, groups - 1);
    m_book->setCurrentIndex(m_range.volume);
    m_groupCount->setCurrentIndex(m_range.groupCount);
    // clear() and addItems fire currentIndexChanged while m_selecting is true, so those signals do
    // not re-enter selectRange.
    m_group->clear();
    m_group->addItems(GroupItems(groups));
    m_group->setCurrentIndex(m_range.group);
    // The guard is lowered before compute, which reads m_range and writes only the info label.
    m_selecting = false;
    compute();
}

void EasyMemoRangeWindow::compute() {
    // Every volume's count is that of its own word file; a file that cannot be read has none.
    QList<EasyMemoWord> words;
    // The result is ignored here: an unreadable file leaves words empty, so the total becomes 0.
    ReadEasyMemoWords(wordFile(), words);
    m_total = int(words.size());
    m_groupRange = ComputeGroupRange(m_total, GroupCountAt(m_range.groupCount), m_range.group);
    m_info->setText(GroupSizeText(m_groupRange.size));
}

// Before the first build there is no label, and the text is empty.
QString EasyMemoRangeWindow::infoText() const {
    return m_info ? m_info->text() : QString();
}

EasyMemoWindow *EasyMemoRangeWindow::start() {
    QList<EasyMemoWord> words;
    // An unreadable file shows a message and returns nullptr, leaving this window open and no
    // memorisation window started.
    if (!ReadEasyMemoWords(wordFile(), words)) {
        m_context.dialogs().information(this, EasyMemorisationTitle(),
                                        WordFileUnreadableText(wordFile()));
        return nullptr;
    }
    // The file may have changed since the range was shown.
    m_total = int(words.size());
    m_groupRange = ComputeGroupRange(m_total, GroupCountAt(m_range.groupCount), m_range.group);
    m_info->setText(GroupSizeText(m_groupRange.size));
    // Only one memorisation window is kept: a previous one is closed before the new one replaces
    // the pointer.
    if (m_memorisation)
        m_memorisation->close();
    m_memorisation =
        new EasyMemoWindow(m_context, wordFile(), EasyMemoSession(words, m_groupRange));
    // A group without words sends the learner back here to choose another.
    connect(m_memorisation, &EasyMemoWindow::emptyGroupClosed, this, &QWidget::show);
    m_memorisation->show();
    // This window hides only after the memorisation window is shown; emptyGroupClosed shows it
    // again.
    hide();
    return m_memorisation;
}
