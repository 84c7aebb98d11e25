#include "lessons/LessonClickWindow.h"

#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

Tfrm_LessonClick::Tfrm_LessonClick(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_LessonClick"));
    setWindowTitle(QStringLiteral("图文点读"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(windowTitle(), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
}

void Tfrm_LessonClick::closeEvent(QCloseEvent *event) {
    // The main window was moved off the screen when the viewer opened.
    RestoreFromOffscreen(m_context.mainWindow, 5000);
    QWidget::closeEvent(event);
}
