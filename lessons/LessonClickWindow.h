#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The click-to-read lesson viewer; a new one each time it is opened.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrm_LessonClick : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_LessonClick(ProgramContext &context, QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ProgramContext &m_context;
};
