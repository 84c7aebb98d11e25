// Radio buttons on a dark window: a chosen one looks chosen, an unchosen one does not.
#include "common/DarkRadio.h"

#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>

class TestDarkRadio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosenLooksChosen_data();
    void chosenLooksChosen();
};

// The six rows cover chosen and unchosen at scale 1 and at scale 2, and both again when disabled,
// so the ring and dot are checked at a device pixel ratio of 2 and in the disabled look.
void TestDarkRadio::chosenLooksChosen_data() {
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("unchosen") << false << true << 1.0;
    QTest::newRow("chosen") << true << true << 1.0;
    QTest::newRow("unchosen, scale 2") << false << true << 2.0;
    QTest::newRow("chosen, scale 2") << true << true << 2.0;
    QTest::newRow("unchosen, disabled") << false << false << 1.0;
    QTest::newRow("chosen, disabled") << true << false << 1.0;
}

void TestDarkRadio::chosenLooksChosen() {
    QFETCH(bool, chosen);
    QFETCH(bool, enabled);
    QFETCH(qreal, scale);
    QWidget window;
    // Auto fill paints the dark Window colour, so pixels outside the ring read as that background
    // and not as the image's black fill.
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(14, 28, 38));
    window.setPalette(palette);
    window.resize(60, 40);
    auto *radio = new QRadioButton(&window);
    UseDarkRadioLook(radio);
    radio->setGeometry(10, 10, 30, 20);
    radio->setChecked(chosen);
    radio->setEnabled(enabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStyleOptionButton option;
    option.initFrom(radio);
    // subElementRect gives the indicator in the radio's own coordinates, and translating it by the
    // radio's position puts it in window coordinates, the ones render() draws into.
    const QRect indicator = radio->style()
                                ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio)
                                .translated(radio->pos());
    // A width of at least 12 pixels keeps the three sample points apart, so left+1, left+2.5 and
    // the centre land on the ring, the gap and the dot.
    QVERIFY(indicator.width() >= 12 && indicator.height() >= 12);

    // The image is the window size times scale in pixels, with a matching device pixel ratio, so
    // render() draws in logical coordinates and grey() multiplies each logical point by scale; at
    // scale 2, a point at x 11 is read from pixel 22.
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    window.render(&image);
    auto grey = [&](QPointF at) {
        return qGray(image.pixel((at * scale).toPoint()));
    };
    const QPointF centre = QRectF(indicator).center();
    const QPointF ring(indicator.left() + 1, centre.y());
    const QPointF inside(indicator.left() + 2.5, centre.y()); // between ring and dot
    // The background is grey 25 or so; the ring and a dot stand out from it.
    QVERIFY2(grey(ring) > 90, qPrintable(QString::number(grey(ring))));
    QVERIFY2(grey(inside) < 60, qPrintable(QString::number(grey(inside))));
    // Only the dot depends on the row: the centre is bright exactly when the button is chosen,
    // whether it is enabled or disabled.
    QCOMPARE(grey(centre) > 90, chosen);
}

QTEST_MAIN(TestDarkRadio)
#include "tst_darkradio.moc"
