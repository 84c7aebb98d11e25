#include "drills/DictationListWindow.h"

#include "context/ProgramContext.h"

#include <QLabel>
#include <QVBoxLayout>

Tfrm_wnnx_list::Tfrm_wnnx_list(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_wnnx_list"));
    setWindowTitle(QStringLiteral("单词听写－－单词列表"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    resize(800, 600);
}
