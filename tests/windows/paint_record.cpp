/*
 * Records what a widget asks a painter to draw by rendering it onto a paint device whose engine
 * appends one PaintedItem per primitive instead of producing pixels. The engine keeps the latest
 * pen, brush and transform from Qt's state updates and maps each primitive's geometry through that
 * transform into widget pixels. RecordPainting builds the device for a single render call and
 * returns the list. ItemsOf and StrokeAt then query that list, and PrintTo writes a colour as an
 * rgb triple or as "no colour".
 */
#include "windows/paint_record.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Claiming every feature keeps QPainter from emulating operations it thinks are unsupported, so
// primitives arrive here as they were drawn. The engine holds a reference to the record, so the
// record must outlive it.
class RecordingEngine : public QPaintEngine {
 public:
  explicit RecordingEngine(PaintRecord& record) : QPaintEngine(AllFeatures), record_(record) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }

  // Only the dirty parts are copied; the rest keep their earlier values across draw calls.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & DirtyPen) pen_ = state.pen();
    if (state.state() & DirtyBrush) brush_ = state.brush();
    if (state.state() & DirtyTransform) transform_ = state.transform();
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF rect = transform_.mapRect(rects[i]);
      // A rectangle with both a brush and a pen yields a Fill followed by an Outline; with
      // neither, it records nothing.
      if (brush_.style() != Qt::NoBrush) {
        PaintedItem& fill = add(Kind::Fill);
        fill.rect = rect;
        fill.colour = brush_.color();
      }
      if (pen_.style() != Qt::NoPen) add(Kind::Outline).rect = rect;
    }
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) add(Kind::Line).line = transform_.map(lines[i]);
  }
  void drawPoints(const QPointF* points, int count) override {
    for (int i = 0; i < count; ++i) add(Kind::Point).point = transform_.map(points[i]);
  }
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    PaintedItem& text = add(Kind::Text);
    text.point = transform_.map(at);
    text.text = item.text();
  }
  void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override {
    add(Kind::Picture).rect = transform_.mapRect(rect);
  }
  void drawImage(const QRectF& rect, const QImage&, const QRectF&,
                 Qt::ImageConversionFlags) override {
    add(Kind::Picture).rect = transform_.mapRect(rect);
  }
  void drawTiledPixmap(const QRectF& rect, const QPixmap&, const QPointF&) override {
    add(Kind::Picture).rect = transform_.mapRect(rect);
  }
  // Paths, polygons and ellipses keep only their kind and the pen colour, with no geometry.
  void drawPath(const QPainterPath&) override { add(Kind::Shape); }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { add(Kind::Shape); }
  void drawEllipse(const QRectF&) override { add(Kind::Shape); }

 private:
  using Kind = PaintedItem::Kind;
  // A new item in the pen's colour.
  PaintedItem& add(Kind kind) {
    // Geometry and text start empty and are filled in by the caller; Fill then overwrites the pen
    // colour with the brush colour.
    record_.push_back({kind, {}, {}, {}, pen_.color(), {}});
    return record_.back();
  }

  PaintRecord& record_;
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
};

// A device of the widget's size at 96 dots per inch that records what is painted on it.
class RecordingDevice : public QPaintDevice {
 public:
  RecordingDevice(QSize size, PaintRecord& record) : size_(size), engine_(record) {}
  ~RecordingDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // Millimetres are derived from pixels at 96 dpi with truncating integer division: a width of 960
  // px gives 960 * 254 / 960 = 254 mm.
  int metric(PaintDeviceMetric metric) const override {
    constexpr int kDotsPerInch = 96;
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        return size_.width() * 254 / (10 * kDotsPerInch);
      case PdmHeightMM:
        return size_.height() * 254 / (10 * kDotsPerInch);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return kDotsPerInch;
      case PdmDepth:
        return 32;
      default:
        return QPaintDevice::metric(metric);
    }
  }

 private:
  QSize size_;
  // Mutable because the const paintEngine() must hand out a non-const pointer.
  mutable RecordingEngine engine_;
};

bool Between(double value, double a, double b) {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

// Matching uses exact coordinate equality. For an outline of (0,0)-(10,5), the pixel (10,3) lies
// on the right edge and matches, while (5,3) is inside and does not.
bool Through(const PaintedItem& item, QPointF p) {
  switch (item.kind) {
    case PaintedItem::Kind::Line: {
      const QLineF& l = item.line;
      if (l.x1() == l.x2()) return p.x() == l.x1() && Between(p.y(), l.y1(), l.y2());
      if (l.y1() == l.y2()) return p.y() == l.y1() && Between(p.x(), l.x1(), l.x2());
      return false;  // the buttons draw level and upright lines only
    }
    case PaintedItem::Kind::Outline: {
      const QRectF& r = item.rect;  // a one-pixel outline covers right() and bottom() too
      const bool across = Between(p.x(), r.left(), r.right());
      const bool down = Between(p.y(), r.top(), r.bottom());
      return (across && (p.y() == r.top() || p.y() == r.bottom())) ||
             (down && (p.x() == r.left() || p.x() == r.right()));
    }
    case PaintedItem::Kind::Point:
      return item.point == p;
    default:
      return false;
  }
}

}  // namespace

PaintRecord RecordPainting(QWidget& widget) {
  PaintRecord record;
  RecordingDevice device(widget.size(), record);
  // No render flags leaves the children out, and an empty region means the whole widget.
  widget.render(&device, QPoint(), QRegion(), {});
  return record;
}

PaintRecord ItemsOf(const PaintRecord& record, PaintedItem::Kind kind) {
  PaintRecord items;
  std::copy_if(record.begin(), record.end(), std::back_inserter(items),
               [kind](const PaintedItem& item) { return item.kind == kind; });
  return items;
}

// The last matching item wins because later items paint over earlier ones; with no match the
// colour stays invalid.
QColor StrokeAt(const PaintRecord& record, QPoint pixel) {
  QColor colour;
  for (const PaintedItem& item : record) {
    if (Through(item, pixel)) colour = item.colour;
  }
  return colour;
}

void PrintTo(const QColor& colour, std::ostream* os) {
  if (!colour.isValid()) {
    *os << "no colour";
    return;
  }
  *os << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}
