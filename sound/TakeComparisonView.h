#pragma once

#include "sound/TakeComparison.h"

#include <QWidget>

class QPainter;

// The model's voice above the learner's, along the alignment: loudness as a filled shape,
// pitch as a line, nothing where the voice is unvoiced. Only draws; the recording panel hands
// it the curves.
class TakeComparisonView : public QWidget {
    Q_OBJECT

public:
    explicit TakeComparisonView(QWidget *parent = nullptr);

    void setCurves(const TakeCurves &curves);
    const TakeCurves &curves() const { return m_curves; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QString ModelLabel(); // "原声"
    static QString TakeLabel();  // "我的"

    // Draws the view at `size` (for the benchmark as for paintEvent).
    void draw(QPainter &painter, QSize size) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TakeCurves m_curves;
};
