#include "wordbook/NewWordBookWindow.h"

#include "context/ProgramContext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

Tfrmscb::Tfrmscb(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrmscb"));
    setWindowTitle(QStringLiteral("生词本"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    resize(800, 600);
}

void Tfrmscb::closeEvent(QCloseEvent *event) {
    // The main window was hidden while this window stood in its place.
    if (m_context.mainWindow)
        m_context.mainWindow->show();
    QWidget::closeEvent(event);
}
