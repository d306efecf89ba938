/*
 * Turns rich text into positioned glyphs in three passes over shared scratch state. One pass
 * converts every item to pixel sizes in resolved_, the next cuts that list into index ranges in
 * lines_, and the last measures those ranges and, if asked, places their glyphs. Each attempt at a
 * base size overwrites both lists, so the passes must run in that order and one instance cannot
 * lay out two texts at once. Shrinking repeats measuring attempts in a binary search, then places
 * the glyphs in one final run.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

namespace engine {

namespace {

// Absorbs float rounding, in pixels. Wrapping and the final fit test share it, so a line that
// wrapping accepted at the full width is not then reported as too wide.
constexpr float kFitSlack = 0.01f;
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// The ideographic space 0x3000 also falls in the IsCjk range, so CanBreakBefore must test for
// whitespace first.
bool IsWhitespace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x00A0 || cp == 0x3000; }

bool IsCjk(char32_t cp) {
  return (cp >= 0x3000 && cp <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
         (cp >= 0x31F0 && cp <= 0x31FF) ||  // small katakana extension
         (cp >= 0x3400 && cp <= 0x4DBF) ||  // ideographs, extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||  // ideographs
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
         (cp >= 0x20000 && cp <= 0x2FFFF);  // ideographs, supplementary planes
}

bool Contains(std::u32string_view set, char32_t cp) { return set.find(cp) != std::u32string_view::npos; }

// Japanese line-breaking rules: these never start a line...
bool NoBreakBefore(char32_t cp) {
  return Contains(
      U"、。，．・：；？！ー）」』】〕〉》”’ヽヾゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]}!,.?:;%",
      cp);
}

// ...and these never end one.
bool NoBreakAfter(char32_t cp) { return Contains(U"（「『【〔〈《“‘([{", cp); }

TextLayout::Rect Union(const TextLayout::Rect& a, const TextLayout::Rect& b) {
  const float left = std::min(a.x, b.x);
  const float top = std::min(a.y, b.y);
  const float right = std::max(a.x + a.width, b.x + b.width);
  const float bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

// Axis-aligned box around the turned one, with the same centre. The absolute sine and cosine make
// the direction of the turn irrelevant: a 10 by 20 box at 90 degrees gets half extents 10 and 5,
// so it becomes 20 by 10.
TextLayout::Rect RotatedBounds(const TextLayout::Rect& box, float degrees) {
  if (degrees == 0) return box;
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::abs(std::cos(radians));
  const float s = std::abs(std::sin(radians));
  const float halfWidth = 0.5f * (c * box.width + s * box.height);
  const float halfHeight = 0.5f * (s * box.width + c * box.height);
  const float cx = box.x + 0.5f * box.width;
  const float cy = box.y + 0.5f * box.height;
  return {cx - halfWidth, cy - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

}  // namespace

TextLayout::Result TextLayout::Layout(const RichText& text, const Options& options) {
  const float asked = std::max(options.fontSize, 1.0f);
  Result result = LayoutAt(text, options, asked);
  if (!options.autoShrink || result.fits) return result;

  // Largest whole pixel size that fits; a fit is taken as monotonic in the size.
  const float floorSize = std::clamp(options.minFontSize, 1.0f, asked);
  // The candidates are the whole sizes strictly below the asked one: asked 32 with minimum 8 gives
  // 8 to 31, and asked 20.5 gives a top of 20.
  const int low = static_cast<int>(std::ceil(floorSize));
  const int top = static_cast<int>(std::ceil(asked)) - 1;
  // No whole size lies in between, as with minimum 20.2 and asked 20.5 (low 21, top 20), so the
  // minimum itself is used whether or not it fits.
  if (low > top) return LayoutAt(text, options, floorSize);
  // The trials only measure; the glyphs are placed once, at the size chosen.
  const Result lowest = LayoutAt(text, options, static_cast<float>(low), false);
  // A fractional minimum such as 8.5 makes low 9; when 9 fails, 8.5 is the last resort. The result
  // may still have fits false.
  if (!lowest.fits) return LayoutAt(text, options, floorSize < low ? floorSize : static_cast<float>(low));
  // The search keeps good at a size that fits and bad at one taken not to. Initially bad is the
  // asked size rounded up, which cannot fit if the asked size did not. With 8 and 32 the first
  // trial is 20.
  int good = low;
  int bad = top + 1;
  while (bad - good > 1) {
    const int mid = good + (bad - good) / 2;
    if (LayoutAt(text, options, static_cast<float>(mid), false).fits)
      good = mid;
    else
      bad = mid;
  }
  // Needed even if this size was just tried: the trials placed no glyphs, and the scratch lists
  // may hold another size.
  return LayoutAt(text, options, static_cast<float>(good));
}

void TextLayout::Resolve(const RichText& text, const Options& options, float baseSize) {
  // Absolute values in tags are in the label's units, as its size is, and shrink with the base size, so a
  // shrunk label keeps its proportions.
  const float pixelScale = options.unitScale * baseSize / std::max(options.fontSize, 1.0f);
  // Percent line heights refer to the line skip at the base size, not at the size of the item
  // carrying them.
  const int basePixels = FontLibrary::ClampSize(static_cast<int>(std::lround(baseSize)));
  const float normalLineSkip = static_cast<float>(fonts_.Metrics(basePixels).lineSkip);

  resolved_.clear();
  resolved_.reserve(text.Items().size());
  for (const RichText::Item& item : text.Items()) {
    const RichText::Style& style = item.style;
    // A relative size follows the base size directly. An absolute one goes through pixelScale:
    // with unitScale 1, a size of 10 in a label shrunk from 32 to 16 becomes 5.
    const float size = style.size.relative ? style.size.value * baseSize : style.size.value * pixelScale;
    auto pixels = [&](const RichText::Length& length) {
      switch (length.unit) {
        case RichText::Length::Unit::Em:
          return length.value * size * options.emScale;
        case RichText::Length::Unit::Percent:
          return length.value / 100.0f * normalLineSkip;
        case RichText::Length::Unit::Pixels:
          break;
      }
      return length.value * pixelScale;
    };
    Resolved r;
    r.kind = item.kind;
    r.codePoint = item.codePoint;
    r.pixelSize = FontLibrary::ClampSize(static_cast<int>(std::lround(size)));
    r.rotation = style.rotation;
    // Clamping at 0 keeps a negative tag value from being read as the -1 that means no line height
    // was given.
    r.lineHeight = style.lineHeight ? std::max(0.0f, pixels(*style.lineHeight)) : -1.0f;
    if (item.kind == RichText::Kind::Glyph) {
      r.whitespace = IsWhitespace(item.codePoint);
      // A tab has no glyph of its own in most faces; it advances like four spaces.
      const char32_t shape = item.codePoint == U'\t' ? U' ' : item.codePoint;
      r.metrics = fonts_.Metrics(shape, r.pixelSize);
      r.advance = static_cast<float>(r.metrics.advance) * (item.codePoint == U'\t' ? 4.0f : 1.0f);
      r.cspace = pixels(style.cspace);
    } else if (item.kind == RichText::Kind::Space) {
      r.offset = pixels(item.offset);
    }
    // Every item gets exactly one entry, line breaks included, so indexes into resolved_ match the
    // text's items.
    resolved_.push_back(r);
  }
}

// A break needs a glyph already on the line. After whitespace it comes before the next visible
// character, so a run of spaces stays at the end of the earlier line. Otherwise one neighbour must
// be CJK and neither line-breaking rule may object: two Latin letters stay together, and so do an
// ideograph and a following full stop.
bool TextLayout::CanBreakBefore(size_t index, size_t previous) const {
  if (previous == kNone) return false;
  const Resolved& next = resolved_[index];
  const Resolved& before = resolved_[previous];
  if (before.whitespace) return !next.whitespace;
  if (next.whitespace) return false;
  if (!IsCjk(before.codePoint) && !IsCjk(next.codePoint)) return false;
  return !NoBreakBefore(next.codePoint) && !NoBreakAfter(before.codePoint);
}

// Greedy split of the items from begin up to end; it adds at least one line even when the range is
// empty, so blank lines keep their height.
void TextLayout::WrapInto(size_t begin, size_t end, size_t styleIndex, float width, bool wrap) {
  size_t lineBegin = begin;
  while (true) {
    size_t lineEnd = end;
    if (wrap) {
      float pen = 0;
      size_t lastBreak = kNone;
      size_t previousGlyph = kNone;  // of this line
      for (size_t k = lineBegin; k < end; ++k) {
        const Resolved& r = resolved_[k];
        if (r.kind == RichText::Kind::Space) {
          pen += r.offset;
          continue;
        }
        // Spacing tags between the two characters move with the character after the break.
        if (CanBreakBefore(k, previousGlyph)) lastBreak = previousGlyph + 1;
        // The break before this character was recorded just above, so the character that overflows
        // can itself start the next line. Whitespace never overflows, and a word with no earlier
        // break runs past the width. With width 100 and pen 90, an advance of 12 breaks the line.
        if (!r.whitespace && pen + r.advance > width + kFitSlack && lastBreak != kNone) {
          lineEnd = lastBreak;
          break;
        }
        previousGlyph = k;
        pen += r.advance + r.cspace;
      }
    }
    if (lineEnd == end) {
      lines_.push_back({lineBegin, end, styleIndex});
      return;
    }
    // A break always follows a glyph of this line, so the line is not empty: lineEnd - 1 is a
    // valid style item and the loop moves forward.
    lines_.push_back({lineBegin, lineEnd, lineEnd - 1});
    lineBegin = lineEnd;
  }
}

// Each line break item ends a line, belongs to no range and lends that line its style. For A,
// break, B the ranges are 0 to 1 with style item 1, and 2 to 3 with style item 2.
void TextLayout::BreakLines(float width, bool wrap) {
  lines_.clear();
  if (resolved_.empty()) return;
  size_t begin = 0;
  for (size_t k = 0; k < resolved_.size(); ++k) {
    if (resolved_[k].kind != RichText::Kind::LineBreak) continue;
    WrapInto(begin, k, k, width, wrap);
    begin = k + 1;
  }
  // The last line: after a final line feed it is empty and takes the style of that feed.
  WrapInto(begin, resolved_.size(), resolved_.size() - 1, width, wrap);
}

TextLayout::Result TextLayout::LayoutAt(const RichText& text, const Options& options, float baseSize,
                                        bool place) {
  Resolve(text, options, baseSize);
  const float width = std::max(options.width, 0.0f);
  const float height = std::max(options.height, 0.0f);
  BreakLines(width, options.wordWrap && width > 0);

  Result result;
  result.fontSize = baseSize;
  result.lineCount = static_cast<int>(lines_.size());
  // Empty text counts as fitting, and the code below relies on there being at least one line.
  if (lines_.empty()) return result;

  struct LineBox {
    float width = 0;
    float ascent = 0;
    float descent = 0;
    float step = 0;
  };
  std::vector<LineBox> boxes(lines_.size());
  // Runs of one size are the rule: look the face up once per run.
  int faceSize = 0;
  FontLibrary::FaceMetrics face;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    LineBox& box = boxes[i];
    float pen = 0;
    float naturalStep = 0;
    bool anyGlyph = false;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Resolved& r = resolved_[k];
      if (r.kind == RichText::Kind::Space) {
        pen += r.offset;
        continue;
      }
      if (r.pixelSize != faceSize) {
        faceSize = r.pixelSize;
        face = fonts_.Metrics(faceSize);
      }
      // Whitespace counts here too, so a large space raises its line although it is not drawn.
      box.ascent = std::max(box.ascent, static_cast<float>(face.ascent));
      box.descent = std::max(box.descent, static_cast<float>(face.descent));
      naturalStep = std::max(naturalStep, static_cast<float>(face.lineSkip));
      anyGlyph = true;
      // The width ends at the last visible advance: trailing spaces and spacing hang.
      if (!r.whitespace) box.width = pen + r.advance;
      pen += r.advance + r.cspace;
    }
    const Resolved& styled = resolved_[line.styleIndex];
    // A line without glyphs takes its height from the face of its style item.
    if (!anyGlyph) {
      const FontLibrary::FaceMetrics styledFace = fonts_.Metrics(styled.pixelSize);
      box.ascent = static_cast<float>(styledFace.ascent);
      box.descent = static_cast<float>(styledFace.descent);
      naturalStep = static_cast<float>(styledFace.lineSkip);
    }
    // The step leads from this baseline to the next. Line spacing scales with the base size: 10 at
    // size 32 adds 3.2 pixels.
    box.step =
        (styled.lineHeight >= 0 ? styled.lineHeight : naturalStep) + options.lineSpacing / 100.0f * baseSize;
    result.contentWidth = std::max(result.contentWidth, box.width);
  }

  // With ascent 30, step 40 and descent 8, two lines have baselines 30 and 70 and a content height
  // of 78. The last line's step is not used.
  std::vector<float> baselines(lines_.size());
  baselines[0] = boxes[0].ascent;
  for (size_t i = 1; i < lines_.size(); ++i) baselines[i] = baselines[i - 1] + boxes[i - 1].step;
  result.contentHeight = baselines.back() + boxes.back().descent;
  result.fits = (options.width <= 0 || result.contentWidth <= width + kFitSlack) &&
                (options.height <= 0 || result.contentHeight <= height + kFitSlack);

  if (!place) return result;

  // This goes negative when the content is taller than the rectangle: middle alignment then spills
  // equally above and below, and bottom alignment spills upwards.
  float top = 0;
  if (options.vertical == VerticalAlign::Middle) top = 0.5f * (height - result.contentHeight);
  if (options.vertical == VerticalAlign::Bottom) top = height - result.contentHeight;

  bool anyBounds = false;
  result.glyphs.reserve(resolved_.size());
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    float pen = 0;
    if (options.horizontal == HorizontalAlign::Center) pen = 0.5f * (width - boxes[i].width);
    if (options.horizontal == HorizontalAlign::Right) pen = width - boxes[i].width;
    const float baseline = top + baselines[i];
    for (size_t k = line.begin; k < line.end; ++k) {
      const Resolved& r = resolved_[k];
      if (r.kind == RichText::Kind::Space) {
        pen += r.offset;
        continue;
      }
      if (!r.whitespace) {
        Glyph glyph;
        glyph.codePoint = r.codePoint;
        glyph.pixelSize = r.pixelSize;
        glyph.x = pen;
        glyph.y = baseline;
        glyph.rotation = r.rotation;
        // Glyph metrics count y upwards from the baseline, the layout downwards. With baseline 30,
        // maxY 22 and minY -5, the box starts at 8 and is 27 high.
        glyph.box = {pen + static_cast<float>(r.metrics.minX), baseline - static_cast<float>(r.metrics.maxY),
                     static_cast<float>(r.metrics.maxX - r.metrics.minX),
                     static_cast<float>(r.metrics.maxY - r.metrics.minY)};
        const Rect ink = RotatedBounds(glyph.box, glyph.rotation);
        // The first box replaces the default rectangle; a union with that would stretch the bounds
        // to the origin.
        result.bounds = anyBounds ? Union(result.bounds, ink) : ink;
        anyBounds = true;
        result.glyphs.push_back(glyph);
      }
      // Must advance exactly as the measuring loop and WrapInto do, or alignment and wrapping no
      // longer match the placed glyphs.
      pen += r.advance + r.cspace;
    }
  }
  return result;
}

}  // namespace engine
