#include "wordbook/KeyboardGameWindow.h"

#include "context/ProgramContext.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmABCKeyboard::TfrmABCKeyboard(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("TfrmABCKeyboard"));
    setWindowTitle(QStringLiteral("键盘练习"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    resize(800, 600);
}
