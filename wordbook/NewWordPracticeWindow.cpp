#include "wordbook/NewWordPracticeWindow.h"

#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

Tfrm_shengci_Practice::Tfrm_shengci_Practice(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_shengci_Practice"));
    setWindowTitle(QStringLiteral("生词练习"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblfirsttop"));
    m_title->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    resize(800, 600);
}

void Tfrm_shengci_Practice::closeEvent(QCloseEvent *event) {
    // The main window was moved off the screen when the practice opened; the same shift
    // brings it back.
    RestoreFromOffscreen(m_context.mainWindow, 8000);
    QWidget::closeEvent(event);
}
