#include "wordbook/EasyMemoRangeWindow.h"

#include "context/ProgramContext.h"

#include <QLabel>
#include <QVBoxLayout>

Tfrm_BDC_FW::Tfrm_BDC_FW(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_BDC_FW"));
    setWindowTitle(QStringLiteral("轻松背单词——范围选择"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    resize(800, 600);
}
