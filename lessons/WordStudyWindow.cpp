#include "lessons/WordStudyWindow.h"

#include "context/ProgramContext.h"

#include <QLabel>
#include <QVBoxLayout>

Tfrmwordstudy::Tfrmwordstudy(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrmwordstudy"));
    setWindowTitle(QStringLiteral("单词详解"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    resize(800, 600);
}
