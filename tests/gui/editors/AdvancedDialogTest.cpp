#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gui/editors/EditSourceProfileAdvancedDialog.h"
#include "gui/editors/EqualizerQuickFillDialog.h"
#include "gui/editors/EqualizerScale.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/editors/EditorTestSupport.h"

namespace {

using editortest::itemText;
using editortest::trackbarPosition;
using GUI::EditSourceProfileAdvancedDialog;
using GUI::EqualizerScale;

constexpr int axes = EditSourceProfileAdvancedDialog::axisCount;
constexpr int bands = EditSourceProfileAdvancedDialog::bandCount;
const wchar_t* const caption = L"Amplitude and Frequency Adjustments Translations";
const wchar_t* const quickFillCaption = L"Equalizer Quick Fill";

// The values a caller hands over: each axis's gains, and the multipliers.
struct Values {
    float gains[EditSourceProfileAdvancedDialog::gainCount];
    float positive[axes] = {1.1f, 1.2f, 1.3f};
    float negative[axes] = {2.1f, 2.2f, 2.3f};

    explicit Values(std::array<float, axes> axisGains = {1.0f, 1.0f, 1.0f}) {
        for (int band = 0; band < bands; ++band) {
            for (int axis = 0; axis < axes; ++axis) {
                gains[band * axes + axis] = axisGains[static_cast<size_t>(axis)];
            }
        }
    }
    float& gain(int band, int axis) { return gains[band * axes + axis]; }
};

EditSourceProfileAdvancedDialog* openOn(Values& values) {
    return new EditSourceProfileAdvancedDialog(100.0f, 1.0f, L"Translations", values.gains, values.positive,
                                               values.negative);
}

std::array<std::wstring, bands> gainLabels(HWND dialog, int axis) {
    std::array<std::wstring, bands> labels;
    for (int band = 0; band < bands; ++band) {
        labels[static_cast<size_t>(band)] = itemText(dialog, EditSourceProfileAdvancedDialog::gainLabelIds[axis][band]);
    }
    return labels;
}

void sendCopyArrow(HWND dialog, int id, int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = GetDlgItem(dialog, id);
    change.hdr.idFrom = static_cast<UINT_PTR>(id);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
}

TEST(AdvancedDialog, OpensWithTheGainsOnTheirSlidersAndTheMultipliersInTheirEdits) {
    Values values;
    values.gain(0, 0) = 1.0f;
    values.gain(0, 1) = 0.01f;
    values.gain(0, 2) = 100.0f;
    values.gain(1, 0) = 0.0f;
    values.gain(1, 1) = 40.0f;
    std::unique_ptr<EditSourceProfileAdvancedDialog> advanced(openOn(values));
    int positions[axes] = {};
    std::wstring labels[axes];
    std::wstring frequencies[bands];
    std::map<int, std::wstring> multipliers;
    std::map<int, UINT> tips;
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        for (int axis = 0; axis < axes; ++axis) {
            positions[axis] = trackbarPosition(dialog, EditSourceProfileAdvancedDialog::sliderIds[axis][0]);
            labels[axis] = itemText(dialog, EditSourceProfileAdvancedDialog::gainLabelIds[axis][0]);
        }
        for (int band = 0; band < bands; ++band) {
            frequencies[band] = itemText(dialog, EditSourceProfileAdvancedDialog::frequencyLabelIds[2][band]);
        }
        for (int id : {IDC_ADVANCED_LEFT, IDC_ADVANCED_RIGHT, IDC_ADVANCED_FRONT, IDC_ADVANCED_BACK, IDC_ADVANCED_UP,
                       IDC_ADVANCED_DOWN}) {
            multipliers[id] = itemText(dialog, id);
        }
        tips = editortest::registeredTips(advanced->getToolTipWindow());
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, advanced->DoModal());
    script.join();
    EXPECT_EQ(200, positions[0]);
    EXPECT_EQ(400, positions[1]);
    EXPECT_EQ(0, positions[2]);
    EXPECT_EQ(L"1.00", labels[0]);
    EXPECT_EQ(L"0.03", labels[1]);
    EXPECT_EQ(L"31.62", labels[2]);
    const wchar_t* const shown[bands] = {L"0.8Hz", L"1.6Hz", L"3.1Hz", L"6.2Hz", L"12.5Hz", L"25.0Hz", L"50.0Hz"};
    for (int band = 0; band < bands; ++band) {
        EXPECT_EQ(shown[band], frequencies[band]) << band;
    }
    // Left, Back and Down are the negative directions.
    const std::map<int, std::wstring> expected = {{IDC_ADVANCED_LEFT, L"2.1"},  {IDC_ADVANCED_RIGHT, L"1.1"},
                                                  {IDC_ADVANCED_FRONT, L"1.2"}, {IDC_ADVANCED_BACK, L"2.2"},
                                                  {IDC_ADVANCED_UP, L"1.3"},    {IDC_ADVANCED_DOWN, L"2.3"}};
    EXPECT_EQ(expected, multipliers);

    // The gains come back rounded to slider steps, the ends to +-30 dB.
    EXPECT_FLOAT_EQ(1.0f, advanced->getGain(0, 0));
    EXPECT_FLOAT_EQ(0.031622775f, advanced->getGain(0, 1));
    EXPECT_FLOAT_EQ(31.622776f, advanced->getGain(0, 2));
    EXPECT_FLOAT_EQ(0.031622775f, advanced->getGain(1, 0));
    EXPECT_FLOAT_EQ(31.622776f, advanced->getGain(1, 1));
    for (int axis = 0; axis < axes; ++axis) {
        EXPECT_FLOAT_EQ(values.positive[axis], advanced->getPositive()[axis]);
        EXPECT_FLOAT_EQ(values.negative[axis], advanced->getNegative()[axis]);
    }

    editortest::expectTips(EditSourceProfileAdvancedDialog::toolTips(), tips);
    EXPECT_EQ(IDS_TIP_ADVANCED_LEFT, tips[IDC_ADVANCED_LEFT]);
    EXPECT_EQ(IDS_TIP_ADVANCED_LEFT, tips[IDC_ADVANCED_LEFT_LABEL]);
    EXPECT_EQ(IDS_TIP_ADVANCED_BACK, tips[IDC_ADVANCED_BACK]);
    EXPECT_EQ(IDS_TIP_ADVANCED_FRONT, tips[IDC_ADVANCED_FRONT_LABEL]);
    EXPECT_EQ(IDS_TIP_ADVANCED_DOWN, tips[IDC_ADVANCED_DOWN]);
    EXPECT_EQ(IDS_TIP_ADVANCED_LONGITUDINAL_EQUALIZER, tips[IDC_ADVANCED_LONGITUDINAL_SLIDER_6]);
    EXPECT_EQ(IDS_TIP_ADVANCED_VERTICAL_EQUALIZER, tips[IDC_ADVANCED_VERTICAL_EQUALIZER_LABEL]);
    EXPECT_EQ(IDS_TIP_ADVANCED_FREQUENCY, tips[IDC_ADVANCED_LATERAL_FREQUENCY_3]);
    EXPECT_EQ(IDS_TIP_ADVANCED_GAIN, tips[IDC_ADVANCED_VERTICAL_GAIN_6]);
    EXPECT_EQ(IDS_TIP_ADVANCED_COPY, tips[IDC_ADVANCED_COPY_2]);
    EXPECT_EQ(IDS_TIP_ADVANCED_RESET, tips[IDC_ADVANCED_LONGITUDINAL_RESET]);
    EXPECT_EQ(IDS_TIP_ADVANCED_QUICK_FILL, tips[IDC_ADVANCED_VERTICAL_QUICK_FILL]);
    // Six multipliers and their labels, two copy arrows and their labels, and per box its
    // label, seven sliders, gain and frequency labels, Reset and Quick Fill.
    EXPECT_EQ(12u + 4u + 3u * (1u + 3u * 7u + 2u), tips.size());
}

TEST(AdvancedDialog, SlidersAndMultipliersAsTheUserSetsThem) {
    Values values;
    std::unique_ptr<EditSourceProfileAdvancedDialog> advanced(openOn(values));
    std::wstring label;
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::moveTrackbar(GetDlgItem(dialog, IDC_ADVANCED_LONGITUDINAL_SLIDER_3), 100, true);
        label = itemText(dialog, IDC_ADVANCED_LONGITUDINAL_GAIN_3);
        guitest::typeInto(dialog, GetDlgItem(dialog, IDC_ADVANCED_DOWN), L"3.5");
        guitest::focusControl(dialog, GetDlgItem(dialog, IDC_ADVANCED_UP));
        // Enter in an edit gives what a click on OK gives.
        const HWND left = GetDlgItem(dialog, IDC_ADVANCED_LEFT);
        guitest::typeInto(dialog, left, L"0.25");
        guitest::postEnter(left);
    });
    ASSERT_EQ(IDOK, advanced->DoModal());
    script.join();
    EXPECT_EQ(L"5.62", label);
    EXPECT_FLOAT_EQ(5.6234131f, advanced->getGain(3, 1));
    EXPECT_FLOAT_EQ(1.0f, advanced->getGain(3, 0));
    EXPECT_FLOAT_EQ(3.5f, advanced->getNegative()[2]);
    EXPECT_FLOAT_EQ(0.25f, advanced->getNegative()[0]);
    EXPECT_FLOAT_EQ(1.3f, advanced->getPositive()[2]);
}

TEST(AdvancedDialog, ResetAndTheCopyArrows) {
    struct Case {
        const char* action;
        int control;
        int delta;  // 0: a click
        // The axis whose starting gains each axis holds afterwards; -1 for Reset's 1.0.
        int from[axes];
    };
    const Case cases[] = {
        {"Reset lateral", IDC_ADVANCED_LATERAL_RESET, 0, {-1, 1, 2}},
        {"Reset vertical", IDC_ADVANCED_VERTICAL_RESET, 0, {0, 1, -1}},
        {"first arrow back", IDC_ADVANCED_COPY_1, -1, {1, 1, 2}},
        {"first arrow on", IDC_ADVANCED_COPY_1, 1, {0, 0, 2}},
        {"second arrow back", IDC_ADVANCED_COPY_2, -1, {0, 2, 2}},
        {"second arrow on", IDC_ADVANCED_COPY_2, 1, {0, 1, 1}},
    };
    const std::array<float, axes> start = {2.0f, 0.5f, 4.0f};
    for (const Case& c : cases) {
        Values values(start);
        std::unique_ptr<EditSourceProfileAdvancedDialog> advanced(openOn(values));
        std::array<std::wstring, bands> labels[axes];
        guitest::ScriptThread script([&] {
            const HWND dialog = guitest::needWindow(caption);
            if (c.delta == 0) {
                guitest::clickButton(dialog, c.control);
            } else {
                sendCopyArrow(dialog, c.control, c.delta);
            }
            for (int axis = 0; axis < axes; ++axis) {
                labels[axis] = gainLabels(dialog, axis);
            }
            guitest::clickButton(dialog, IDOK);
        });
        ASSERT_EQ(IDOK, advanced->DoModal()) << c.action;
        script.join();
        for (int axis = 0; axis < axes; ++axis) {
            const int from = c.from[axis];
            const float expected =
                from < 0 ? 1.0f : EqualizerScale::gain(EqualizerScale::position(start[static_cast<size_t>(from)]));
            for (int band = 0; band < bands; ++band) {
                EXPECT_FLOAT_EQ(expected, advanced->getGain(band, axis)) << c.action << " axis " << axis;
                EXPECT_EQ(EqualizerScale::gainText(expected), labels[axis][static_cast<size_t>(band)])
                    << c.action << " axis " << axis;
            }
        }
    }
}

TEST(AdvancedDialog, QuickFillFillsOneEqualizerAndItsCancelChangesNothing) {
    Values values;
    std::unique_ptr<EditSourceProfileAdvancedDialog> advanced(openOn(values));
    std::wstring defaults[4];
    std::array<std::wstring, bands> filled;
    std::array<std::wstring, bands> untouched;
    std::map<int, UINT> tips;
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::postClick(dialog, IDC_ADVANCED_LONGITUDINAL_QUICK_FILL);
        HWND fill = guitest::needWindow(quickFillCaption);
        int i = 0;
        for (int id : {IDC_QUICK_FILL_LEFT_SLOPE, IDC_QUICK_FILL_LEFT_FREQUENCY, IDC_QUICK_FILL_RIGHT_SLOPE,
                       IDC_QUICK_FILL_RIGHT_FREQUENCY}) {
            defaults[i++] = itemText(fill, id);
        }
        guitest::typeInto(fill, GetDlgItem(fill, IDC_QUICK_FILL_LEFT_SLOPE), L"1");
        guitest::focusControl(fill, GetDlgItem(fill, IDC_QUICK_FILL_RIGHT_SLOPE));
        guitest::clickButton(fill, IDOK);
        guitest::waitForWindowGone(fill);
        filled = gainLabels(dialog, 1);

        guitest::postClick(dialog, IDC_ADVANCED_VERTICAL_QUICK_FILL);
        fill = guitest::needWindow(quickFillCaption);
        guitest::typeInto(fill, GetDlgItem(fill, IDC_QUICK_FILL_RIGHT_SLOPE), L"2");
        guitest::focusControl(fill, GetDlgItem(fill, IDC_QUICK_FILL_LEFT_SLOPE));
        guitest::clickButton(fill, IDCANCEL);
        guitest::waitForWindowGone(fill);
        untouched = gainLabels(dialog, 2);
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, advanced->DoModal());
    script.join();
    EXPECT_EQ(L"0", defaults[0]);
    EXPECT_EQ(L"5", defaults[1]);
    EXPECT_EQ(L"0", defaults[2]);
    EXPECT_EQ(L"15", defaults[3]);
    const std::array<std::wstring, bands> ramp = {L"0.27", L"0.48", L"0.77", L"1.11", L"1.43", L"1.67", L"1.82"};
    EXPECT_EQ(ramp, filled);
    const std::array<std::wstring, bands> ones = {L"1.00", L"1.00", L"1.00", L"1.00", L"1.00", L"1.00", L"1.00"};
    EXPECT_EQ(ones, untouched);
    // OK with the focus in a multiplier edit reads the controls, as that edit's kill-focus
    // would: the filled gains come back within a slider step (0.15 dB).
    EXPECT_NEAR(0.27027f, advanced->getGain(0, 1), 0.005f);
    EXPECT_NEAR(1.11111f, advanced->getGain(3, 1), 0.02f);
    EXPECT_FLOAT_EQ(1.0f, advanced->getGain(3, 0));
    EXPECT_FLOAT_EQ(1.0f, advanced->getGain(6, 2));
}

// Records the ramps at the moment OK closes the dialog, before the closing moves the focus
// out of the edit.
class ClosingQuickFill : public GUI::EqualizerQuickFillDialog {
public:
    void EndDialog(INT_PTR result) override {
        atClose = getFill();
        GUI::EqualizerQuickFillDialog::EndDialog(result);
    }
    GUI::EqualizerQuickFill atClose;
};

TEST(QuickFillDialog, EnterInAnEditTakesItsTypedValue) {
    struct Case {
        int edit;
        const wchar_t* typed;
        float GUI::EqualizerQuickFill::*field;
        float value;
    };
    const Case cases[] = {
        {IDC_QUICK_FILL_LEFT_SLOPE, L"1", &GUI::EqualizerQuickFill::leftSlope, 1.0f},
        {IDC_QUICK_FILL_LEFT_SLOPE, L"-7", &GUI::EqualizerQuickFill::leftSlope, -5.0f},
        {IDC_QUICK_FILL_LEFT_FREQUENCY, L"2.5", &GUI::EqualizerQuickFill::leftEnd, 2.5f},
        {IDC_QUICK_FILL_RIGHT_SLOPE, L"1.25", &GUI::EqualizerQuickFill::rightSlope, 1.25f},
        {IDC_QUICK_FILL_RIGHT_FREQUENCY, L"60", &GUI::EqualizerQuickFill::rightStart, 50.0f},
    };
    for (const Case& c : cases) {
        ClosingQuickFill fill;
        std::map<int, UINT> tips;
        guitest::ScriptThread script([&] {
            const HWND dialog = guitest::needWindow(quickFillCaption);
            tips = editortest::registeredTips(fill.getToolTipWindow());
            const HWND edit = GetDlgItem(dialog, c.edit);
            guitest::typeInto(dialog, edit, c.typed);
            guitest::postEnter(edit);
        });
        ASSERT_EQ(IDOK, fill.DoModal()) << c.typed;
        script.join();
        // OK itself decides on the typed value, not only the edit's kill-focus afterwards.
        EXPECT_FLOAT_EQ(c.value, fill.atClose.*c.field) << c.typed;
        EXPECT_FLOAT_EQ(c.value, fill.getFill().*c.field) << c.typed;
        editortest::expectTips(GUI::EqualizerQuickFillDialog::toolTips(), tips);
        EXPECT_EQ(IDS_TIP_QUICK_FILL_RIGHT_FREQUENCY, tips[IDC_QUICK_FILL_RIGHT_FREQUENCY_LABEL]);
        EXPECT_EQ(8u, tips.size());
    }
}

}  // namespace
