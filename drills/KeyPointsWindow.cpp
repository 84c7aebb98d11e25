#include "drills/KeyPointsWindow.h"

#include "context/ProgramContext.h"

#include <QLabel>
#include <QVBoxLayout>

Tfrm_UnitInfo::Tfrm_UnitInfo(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_UnitInfo"));
    setWindowTitle(QStringLiteral("单元基础知识点归纳"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lbltitle"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addStretch();
    resize(800, 600);
}

void Tfrm_UnitInfo::setUnit(int book, int unit) {
    m_book = book;
    m_unit = unit;
}
