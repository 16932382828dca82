/*
 * Paints a turning cylinder without 3D support. MakeBand() prepares one flat picture, as wide as
 * the circumference, when the widget is built. From then on a timer tick advances angle_ and asks
 * for a repaint, and paintEvent() has renderSide() look up, for each screen column, which part of
 * the band faces the viewer. The cap's marks are computed from the same angle_, so they turn
 * together with the side.
 */
#include "info/RotatingCylinder.h"

#include "platform/QtPictures.h"
#include "resources/BuiltinPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace limner::app {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRadius = 62;
constexpr int kHeight = 150;
constexpr double kSquash = 0.30; // the caps seen from a little above

// The band around the cylinder: the sample photograph once around, turning into its drawing
// half-way, between two golden rims, with a golden joint where its ends meet.
QImage MakeBand() {
    // The circumference in whole pixels: 2 * pi * 62 = 389.6, so 390. At the front of the cylinder
    // one band pixel then covers about one screen pixel.
    const int width = int(std::lround(2 * kPi * kRadius));
    const BuiltinPictures& pictures = BuiltinPictures::instance();
    auto strip = [&](const Bitmap& b) {
        const QImage picture = CopyToQImage(b).convertToFormat(QImage::Format_RGB32);
        const QImage wide = picture.scaledToWidth(width, Qt::SmoothTransformation);
        // Centres the cut at 45% of the scaled height, then keeps it inside the picture. A height
        // of 520 gives 234 - 75 = 159; a picture lower than the band starts at 0.
        const int top = std::clamp(wide.height() * 45 / 100 - kHeight / 2, 0, std::max(0, wide.height() - kHeight));
        return wide.copy(0, top, width, kHeight);
    };
    const QImage photo = strip(pictures.samplePhoto());
    const QImage drawing = strip(pictures.sampleDrawing());
    QImage band(width, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        const auto* d = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(band.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The photograph fills the first 35% of the turn and the drawing the last 35%. Between
            // them k eases in and out: at x = 156, 0.4 of the width, w is 0.167 and k about 0.074.
            const double w = std::clamp((double(x) / width - 0.35) / 0.3, 0.0, 1.0);
            const double k = w * w * (3 - 2 * w);
            auto mix = [k](int a, int b) { return int(a + (b - a) * k + 0.5); };
            out[x] = qRgb(mix(qRed(p[x]), qRed(d[x])), mix(qGreen(p[x]), qGreen(d[x])), mix(qBlue(p[x]), qBlue(d[x])));
        }
    }
    QPainter painter(&band);
    // Three pixels at each end meet when the band is wrapped, hiding the jump from drawing back to
    // photograph under a joint six pixels wide.
    painter.fillRect(QRect(0, 0, 3, kHeight), QColor(0xC9, 0x9A, 0x3A));
    painter.fillRect(QRect(width - 3, 0, 3, kHeight), QColor(0xC9, 0x9A, 0x3A));
    for (int y : {0, kHeight - 6}) {
        QLinearGradient rim(0, y, 0, y + 6);
        rim.setColorAt(0, QColor(0xF3, 0xD9, 0x8C));
        rim.setColorAt(0.5, QColor(0xC9, 0x9A, 0x3A));
        rim.setColorAt(1, QColor(0x8A, 0x62, 0x1E));
        painter.fillRect(QRect(0, y, width, 6), rim);
    }
    return band;
}

// Rounds and limits to a byte; the highlight can push a channel past 255.
int Channel(double v) { return std::clamp(int(v + 0.5), 0, 255); }

} // namespace

RotatingCylinder::RotatingCylinder(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)), band_(MakeBand()) {
    setObjectName(QStringLiteral("Cylinder"));
    setFixedSize(sizeHint());
    timer_->setInterval(kFrameMs);
    connect(timer_, &QTimer::timeout, this, &RotatingCylinder::advance);
}

bool RotatingCylinder::running() const { return timer_->isActive(); }

void RotatingCylinder::showEvent(QShowEvent*) { timer_->start(); }

void RotatingCylinder::hideEvent(QHideEvent*) { timer_->stop(); }

void RotatingCylinder::advance() {
    // The step is 2 * pi * 33 / 6000, about 2 degrees, per tick rather than per elapsed time, so
    // late ticks slow the turn instead of making it jump. fmod() keeps the angle below one turn.
    angle_ = std::fmod(angle_ + 2 * kPi * kFrameMs / kTurnMs, 2 * kPi);
    ++frames_;
    update();
}

QImage RotatingCylinder::renderSide(int radius, int height, double squash) const {
    const double e = radius * squash;
    // Room for the body, the sag of the front edge and two spare rows: 150 + 38 + 2 = 190 at the
    // widget's own size.
    const int rows = height + int(std::ceil(2 * e)) + 2;
    QImage side(2 * radius, rows, QImage::Format_ARGB32_Premultiplied);
    side.fill(Qt::transparent);
    // Light from the upper left and in front; the viewer straight in front.
    const double lx = -0.55, lz = 0.76, ln = std::hypot(lx, lz);
    // The half-way direction between light and viewer. The highlight peaks where the surface faces
    // it, at s = -0.31, near column 43 of 124.
    const double hx = lx / ln, hz = lz / ln + 1, hn = std::hypot(hx, hz);
    const int bandWidth = band_.width();
    for (int x = 0; x < 2 * radius; ++x) {
        const double s = (x + 0.5 - radius) / radius;
        // The column's offset from the axis gives the angle of the surface there, with s and c as
        // the sideways and forward parts of its normal.
        const double theta = std::asin(s), c = std::cos(theta);
        const double diffuse = std::max(0.0, (s * lx + c * lz) / ln);
        const double specular = std::pow(std::max(0.0, (s * hx + c * hz) / hn), 60);
        const double light = 0.28 + 0.80 * diffuse;
        double u = (theta + angle_) / (2 * kPi);
        // Wraps u into one turn. With angle_ 0 the left edge has theta near -pi/2, so u goes from
        // -0.25 to 0.75.
        u -= std::floor(u);
        const double bx = u * bandWidth - 0.5;
        const int x0 = int(std::floor(bx));
        const double fx = bx - x0;
        // The edge sags towards the viewer: with e = 18.6 it lies near 18.6 at the sides and 37.2
        // in the middle, matching the front of the cap's ellipse.
        const double top = e + e * c; // the front of the top cap
        for (int y = 0; y < rows; ++y) {
            const double v = y + 0.5 - top;
            // Coverage: soft top and bottom edges.
            const double cover = std::clamp(std::min(v + 0.5, height - v + 0.5), 0.0, 1.0);
            if (cover <= 0)
                continue;
            const int by = std::clamp(int(v), 0, height - 1);
            const auto* row0 = reinterpret_cast<const QRgb*>(band_.constScanLine(by));
            // Wraps the neighbours too. At u = 0, x0 is -1, which reads the band's last column and
            // blends across the joint.
            const QRgb a = row0[((x0 % bandWidth) + bandWidth) % bandWidth];
            const QRgb b = row0[((x0 + 1) % bandWidth + bandWidth) % bandWidth];
            auto mix = [fx](int p, int q) { return p + (q - p) * fx; };
            const double r = mix(qRed(a), qRed(b)) * light + 70 * specular;
            const double g = mix(qGreen(a), qGreen(b)) * light + 70 * specular;
            const double bl = mix(qBlue(a), qBlue(b)) * light + 70 * specular;
            const int alpha = Channel(255 * cover);
            // The colours are scaled by the coverage because the image format is premultiplied.
            side.setPixel(x, y, qRgba(Channel(r * cover), Channel(g * cover), Channel(bl * cover), alpha));
        }
    }
    return side;
}

void RotatingCylinder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = kRadius * kSquash;
    const QPointF origin((width() - 2 * kRadius) / 2.0, (height() - kHeight - 2 * e) / 2.0 - 6);

    // The shadow on the ground.
    const QPointF foot(origin.x() + kRadius, origin.y() + e + kHeight + 6);
    QRadialGradient shadow(foot, kRadius * 1.25);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    // Squeezes the round shadow into an ellipse about its own centre; restore() keeps the squeeze
    // off the cylinder.
    p.save();
    p.translate(foot);
    p.scale(1, 0.28);
    p.translate(-foot);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(foot, kRadius * 1.25, kRadius * 1.25);
    p.restore();

    // Drawn before the cap, which then covers the upper edge of the side.
    p.drawImage(origin, renderSide(kRadius, kHeight, kSquash));

    // The top cap: brushed metal, lit from above, with marks that turn with the body.
    const QPointF centre(origin.x() + kRadius, origin.y() + e);
    QRadialGradient metal(centre - QPointF(kRadius * 0.35, e * 0.5), kRadius * 1.2);
    metal.setColorAt(0, QColor(0xF6, 0xEE, 0xD8));
    metal.setColorAt(0.6, QColor(0xD2, 0xB2, 0x6E));
    metal.setColorAt(1, QColor(0x9A, 0x76, 0x34));
    p.setPen(QPen(QColor(0x6E, 0x52, 0x22), 1.2));
    p.setBrush(metal);
    p.drawEllipse(centre, kRadius - 0.5, e - 0.5);
    for (int k = 0; k < 12; ++k) {
        // The first mark is longer and red, so that the turn shows on the cap too.
        p.setPen(k == 0 ? QPen(QColor(0xB0, 0x2A, 0x22), 3.0, Qt::SolidLine, Qt::RoundCap)
                        : QPen(QColor(0x5A, 0x44, 0x1E, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
        // Subtracting angle_ matches the side, where a band position u appears at 2 * pi * u -
        // angle_. The red mark, k = 0, therefore stays above the golden joint.
        const double phi = 2 * kPi * k / 12 - angle_;
        const QPointF dir(std::sin(phi), std::cos(phi) * kSquash);
        p.drawLine(centre + dir * (kRadius * (k == 0 ? 0.45 : 0.62)), centre + dir * (kRadius * 0.84));
    }
    p.setBrush(QColor(0x5A, 0x44, 0x1E));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 5.0, 5.0 * kSquash * 2);
}

} // namespace limner::app
