#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace iplug
{

/** One plug-in parameter: its definition, its current value and how it maps to 0..1. */
class IParam
{
public:
  enum EParamType
  {
    kTypeNone = 0,
    kTypeBool = 1,
    kTypeInt = 2,
    kTypeEnum = 3,
    kTypeDouble = 4,
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1,
    kFlagStepped = 2,
  };

  /** Maps between a value and its normalised position 0..1. */
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual void AttachToParam(const IParam&) {}
    virtual int DisplayKind() const { return 0; }
    virtual double ValueFromNormalized(double normalized, const IParam& param) const = 0;
    virtual double NormalizedFromValue(double value, const IParam& param) const = 0;
  };

  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double ValueFromNormalized(double normalized, const IParam& param) const override;
    double NormalizedFromValue(double value, const IParam& param) const override;
  };

  /** value = min + x^exponent * (max - min) */
  struct ShapePowCurve : Shape
  {
    explicit ShapePowCurve(double exponent) : mExponent(exponent) {}
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapePowCurve>(*this); }
    int DisplayKind() const override { return 2; }
    double ValueFromNormalized(double normalized, const IParam& param) const override;
    double NormalizedFromValue(double value, const IParam& param) const override;
    double mExponent;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void DefineContinuous(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label = "", int flags = kFlagsNone, const char* group = "",
                        const Shape& shape = ShapeLinear{});
  void DefineList(const char* name, int defaultVal, int nEntries, const char* label = "",
                  int flags = kFlagsNone, const char* group = "");
  /** Appends one display entry for a value; texts are cut to 31 characters. */
  void AddDisplayText(double value, const char* text);

  EParamType Type() const { return mType; }
  const std::string& GetName() const { return mName; }
  const std::string& GetLabel() const { return mLabel; }
  const std::string& GetGroup() const { return mGroup; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetDefault() const { return mDefault; }
  double GetDefault(bool normalized) const { return normalized ? NormalizeValue(mDefault) : mDefault; }
  int GetFlags() const { return mFlags; }
  bool GetCanAutomate() const { return !(mFlags & kFlagCannotAutomate); }
  bool GetStepped() const { return mFlags & kFlagStepped; }
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  /** The display entry of exactly this value; null when there is none. */
  const char* GetDisplayTextAtValue(double value) const
  {
    for (const auto& [v, text] : mDisplayTexts)
      if (v == value) return text.c_str();
    return nullptr;
  }
  /** Number of steps a host may show: (max - min) / step for stepped parameters, else 0. */
  int GetStepCount() const;
  /** Decimals shown for the value, from the step: 2 for 0.01, 1 for 0.1, 0 for 1. */
  int GetDisplayPrecision() const { return mDisplayPrecision; }

  /** The current value; safe to read and write from any thread. */
  double Value() const { return mValue.load(std::memory_order_relaxed); }
  /** Sets the value, clamped to the range and snapped to the step when stepped. */
  void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
  void SetValue(double value) { Set(value); }
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }
  double GetNormalized() const { return NormalizeValue(Value()); }

  double Constrain(double value) const;
  /** value -> 0..1 through the shape, after constraining the value. */
  double NormalizeValue(double value) const;
  /** 0..1 -> value through the shape, constrained. */
  double FromNormalized(double normalized) const;

  /** The text a host or an editor shows for a value. */
  std::string GetDisplay(double value) const;
  std::string GetDisplay() const { return GetDisplay(Value()); }
  /** Parses a text as GetDisplay writes it (display entry or number); false when it is neither. */
  bool StringToValue(const char* text, double& value) const;

private:
  EParamType mType = kTypeNone;
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mFlags = kFlagsNone;
  int mDisplayPrecision = 0;
  std::unique_ptr<Shape> mShape;
  std::vector<std::pair<double, std::string>> mDisplayTexts;
  std::atomic<double> mValue{0.0};
};

} // namespace iplug
