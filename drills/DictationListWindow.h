#pragma once

#include <QWidget>

class ProgramContext;
class QLabel;

// The list of dictated words and the learner's answers.
// Its contents come with the window's own work; for now it is the frame the program opens.
class Tfrm_wnnx_list : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_wnnx_list(ProgramContext &context, QWidget *parent = nullptr);

private:
    ProgramContext &m_context;
};
