#include "wordbook/SpellingWindow.h"

#include "context/ProgramContext.h"

#include <QLabel>
#include <QVBoxLayout>

Tfrm_WordPinXie::Tfrm_WordPinXie(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_WordPinXie"));
    setWindowTitle(QStringLiteral("单词拼写"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    resize(800, 600);
}
