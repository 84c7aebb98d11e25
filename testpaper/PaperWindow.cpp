#include "testpaper/PaperWindow.h"

#include "context/ProgramContext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_shijuan::Tfrm_shijuan(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_shijuan"));
    setWindowTitle(QStringLiteral("综合测试"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, m_context.paperStyle.background);
    setPalette(background);

    auto *exit = new QToolButton(this);
    exit->setObjectName(QStringLiteral("btnexit"));
    exit->setText(QStringLiteral(" 　退  出 　"));
    exit->setMinimumSize(119, 73);
    connect(exit, &QToolButton::clicked, this, &QWidget::close);

    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("pnltime"));
    QPalette red = m_clock->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_clock->setPalette(red);
    QFont clockFont(QStringLiteral("微软雅黑"), 14);
    clockFont.setBold(true);
    m_clock->setFont(clockFont);

    auto *bar = new QHBoxLayout;
    bar->addWidget(exit);
    bar->addStretch();
    bar->addWidget(m_clock);

    m_shownTitle = new QLabel(this);
    m_shownTitle->setObjectName(QStringLiteral("lblbiaoti_show"));
    m_shownTitle->setAlignment(Qt::AlignCenter);
    m_shownTitle->setFont(QFont(m_context.paperStyle.fontName, m_context.paperStyle.textSize));
    m_shownTitle->hide();
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblbiaoti"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_shownTitle);
    layout->addWidget(m_title);
    layout->addStretch();
}

void Tfrm_shijuan::setPaper(const QString &paperName, const QString &bookFolder) {
    m_paperName = paperName;
    m_bookFolder = bookFolder;
}

QString Tfrm_shijuan::paperFile() const {
    return m_context.layout().editionFile(QStringLiteral("ceshi/") + m_bookFolder +
                                          QLatin1Char('/') + m_paperName + QStringLiteral(".xml"));
}

void Tfrm_shijuan::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    Q_EMIT closed();
}
