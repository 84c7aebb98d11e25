#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// Word study of the current unit; lives inside the main window's module area.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrmwordstudy : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmwordstudy(ProgramContext &context, QWidget *parent = nullptr);

private:
    ProgramContext &m_context;
};
