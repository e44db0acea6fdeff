#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/win32/NumericEdit.h"
#include "gui/editors/EditorDialog.h"
#include "gui/editors/EqualizerScale.h"
#include "resources/manager/ResourceIds.h"

namespace GUI {

// The modal fine-tuning dialog of one motion group: six direction multipliers and one
// 7-band equalizer per axis (x lateral, y longitudinal, z vertical) on vertical sliders. It
// works on its own copy of the values; after OK the caller takes them back.
class EditSourceProfileAdvancedDialog : public EditorDialog {
public:
    static constexpr UINT resourceId = IDD_SOURCE_PROFILE_ADVANCED;
    static constexpr int axisCount = 3;
    static constexpr int bandCount = EqualizerScale::bandCount;
    static constexpr int gainCount = bandCount * axisCount;

    // Per axis: the sliders, gain labels and frequency labels of bands 0 to 6, Quick Fill
    // and Reset.
    static const int sliderIds[axisCount][bandCount];
    static const int gainLabelIds[axisCount][bandCount];
    static const int frequencyLabelIds[axisCount][bandCount];
    static const int quickFillIds[axisCount];
    static const int resetIds[axisCount];
    // The multiplier edits: positive x, y, z (Right, Front, Up), then negative x, y, z
    // (Left, Back, Down).
    static const int multiplierIds[2 * axisCount];

    // gains is [band][axis] (band 0 lowest); positive and negative are x, y, z.
    EditSourceProfileAdvancedDialog(float sampleRate, float spacing, const std::wstring& groupName,
                                    const float gains[gainCount], const float positive[axisCount],
                                    const float negative[axisCount], HWND parent = nullptr);
    // The controls and their balloon tips.
    static const std::vector<DialogTip>& toolTips();

    float getGain(int band, int axis) const { return gains[band * axisCount + axis]; }
    const float* getGains() const { return gains; }
    const float* getPositive() const { return positive; }
    const float* getNegative() const { return negative; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(WPARAM wParam, LPARAM lParam) override;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void readControls();
    void writeGainLabels();
    // Moves the sliders to the gains (their notifications ignored) and rewrites the labels.
    void moveSliders();
    void copyEqualizer(int fromAxis, int toAxis);
    void quickFill(int axis);
    // The copy arrows scroll too: only a slider's scrolling changes the gains.
    bool isSlider(HWND control) const;

    float gains[gainCount];
    float positive[axisCount];
    float negative[axisCount];
    float sampleRate;
    float spacing;
    std::wstring groupName;
    core::win32::NumericEdit multiplierEdits[2 * axisCount];
    bool updating;
};

}  // namespace GUI
