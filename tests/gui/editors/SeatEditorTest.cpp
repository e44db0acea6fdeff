#include <windows.h>

#include <gtest/gtest.h>

#include "engine/profile/MorvaProfile_2.h"
#include "engine/profile/ProfileValues.h"
#include "gui/editors/EditMorvaProfileDialog.h"
#include "gui/profiles/ProfileFolders.h"
#include "resources/manager/ResourceIds.h"
#include "tests/gui/editors/EditorTestSupport.h"

namespace {

using editortest::itemText;
using editortest::trackbarPosition;
using GUI::EditMorvaProfileDialog;
using Morva::Profile::MorvaProfile_2;

const wchar_t* const caption = L"Edit Morva Profile";

MorvaProfile_2 profileWith(float overall, float holding) {
    MorvaProfile_2 profile;
    profile.overall_gain = overall;
    profile.holdingforce_gain = holding;
    Morva::Profile::copyDescription(L"For the long races", profile.description);
    return profile;
}

TEST(SeatEditor, OpeningShowsTheTrackbarValuesAndAnUntouchedEditorIsUnmodified) {
    EditMorvaProfileDialog editor(L"Mine", profileWith(1.03f, 0.75f));
    std::wstring name, description, title;
    int overall = -1;
    std::wstring percents[EditMorvaProfileDialog::gainCount];
    std::map<int, UINT> tips;
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        title = guitest::windowText(dialog);
        name = itemText(dialog, IDC_MORVA_EDITOR_NAME);
        description = itemText(dialog, IDC_MORVA_EDITOR_DESCRIPTION);
        overall = trackbarPosition(dialog, IDC_MORVA_EDITOR_OVERALL);
        for (int i = 0; i < EditMorvaProfileDialog::gainCount; ++i) {
            percents[i] = itemText(dialog, EditMorvaProfileDialog::percentIds[i]);
        }
        tips = editortest::registeredTips(editor.getToolTipWindow());
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    EXPECT_EQ(L"Mine", name);
    EXPECT_EQ(L"For the long races", description);
    EXPECT_EQ(10, overall);
    // Sensitivity 1 (position 10: 1.005), overall 1.0, short and long 1.0, holding 0.75.
    const wchar_t* const shown[] = {L"100%", L"100%", L"100%", L"100%", L"75%"};
    for (int i = 0; i < EditMorvaProfileDialog::gainCount; ++i) {
        EXPECT_EQ(shown[i], percents[i]) << i;
    }
    EXPECT_FALSE(editor.isModified());
    EXPECT_EQ(L"Mine", editor.getName());
    MorvaProfile_2 result;
    editor.getProfile(result);
    EXPECT_FLOAT_EQ(1.0f, result.overall_gain);
    EXPECT_FLOAT_EQ(1.005f, result.sensitivity_gain);
    EXPECT_STREQ(L"For the long races", result.description);

    editortest::expectTips(EditMorvaProfileDialog::toolTips(), tips);
    // Each label shares its control's tip: seven tips on fourteen controls.
    EXPECT_EQ(14u, tips.size());
    EXPECT_EQ(IDS_TIP_MORVA_EDITOR_SENSITIVITY, tips[IDC_MORVA_EDITOR_SENSITIVITY_LABEL]);
    EXPECT_EQ(IDS_TIP_MORVA_EDITOR_SENSITIVITY, tips[IDC_MORVA_EDITOR_SENSITIVITY]);
    EXPECT_EQ(IDS_TIP_MORVA_EDITOR_HOLDING, tips[IDC_MORVA_EDITOR_HOLDING]);
}

TEST(SeatEditor, TrackbarsSetTheGainsAndTheirPercentLabels) {
    struct Case {
        int trackbar;
        int position;
        float MorvaProfile_2::*field;
        float value;
        const wchar_t* percent;
    };
    const Case cases[] = {
        {IDC_MORVA_EDITOR_HOLDING, 0, &MorvaProfile_2::holdingforce_gain, 0.5f, L"50%"},
        {IDC_MORVA_EDITOR_HOLDING, 1, &MorvaProfile_2::holdingforce_gain, 0.525f, L"52%"},
        {IDC_MORVA_EDITOR_HOLDING, 2, &MorvaProfile_2::holdingforce_gain, 0.55f, L"55%"},
        {IDC_MORVA_EDITOR_OVERALL, 7, &MorvaProfile_2::overall_gain, 0.7f, L"70%"},
        {IDC_MORVA_EDITOR_SHORT, 0, &MorvaProfile_2::shortforce_gain, 0.0f, L"0%"},
        {IDC_MORVA_EDITOR_LONG, 20, &MorvaProfile_2::longforce_gain, 2.0f, L"200%"},
        {IDC_MORVA_EDITOR_SENSITIVITY, 0, &MorvaProfile_2::sensitivity_gain, 0.01f, L"1%"},
    };
    for (const Case& c : cases) {
        EditMorvaProfileDialog editor(L"Mine", profileWith(1.0f, 1.0f));
        std::wstring percent;
        guitest::ScriptThread script([&] {
            const HWND dialog = guitest::needWindow(caption);
            guitest::moveTrackbar(GetDlgItem(dialog, c.trackbar), c.position);
            for (int i = 0; i < EditMorvaProfileDialog::gainCount; ++i) {
                if (EditMorvaProfileDialog::trackbarIds[i] == c.trackbar) {
                    percent = itemText(dialog, EditMorvaProfileDialog::percentIds[i]);
                }
            }
            guitest::clickButton(dialog, IDOK);
        });
        ASSERT_EQ(IDOK, editor.DoModal());
        script.join();
        MorvaProfile_2 result;
        editor.getProfile(result);
        EXPECT_FLOAT_EQ(c.value, result.*c.field) << c.trackbar << " at " << c.position;
        EXPECT_EQ(c.percent, percent) << c.trackbar << " at " << c.position;
        EXPECT_TRUE(editor.isModified());
    }
}

TEST(SeatEditor, NameAndDescriptionAsTypedAndCancel) {
    EditMorvaProfileDialog editor(L"Mine", profileWith(1.0f, 1.0f));
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::typeInto(dialog, GetDlgItem(dialog, IDC_MORVA_EDITOR_NAME), L"Yours");
        guitest::typeInto(dialog, GetDlgItem(dialog, IDC_MORVA_EDITOR_DESCRIPTION), L"Short races");
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    EXPECT_EQ(L"Yours", editor.getName());
    MorvaProfile_2 result;
    editor.getProfile(result);
    EXPECT_STREQ(L"Short races", result.description);
    EXPECT_TRUE(editor.isModified());

    EditMorvaProfileDialog cancelled(L"Mine", profileWith(1.0f, 1.0f));
    guitest::ScriptThread cancel([&] {
        const HWND dialog = guitest::needWindow(caption);
        guitest::moveTrackbar(GetDlgItem(dialog, IDC_MORVA_EDITOR_OVERALL), 3);
        guitest::clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    cancel.join();
}

TEST(SeatEditor, ANameThatIsNoFileNameIsRefused) {
    // A backspace over the selected name leaves it empty, which would be the file ".mpr".
    const std::wstring typed[] = {L"Why?", L"\b"};
    EditMorvaProfileDialog editor(L"Mine", profileWith(1.0f, 1.0f));
    guitest::MessageBoxAnswer refused[2];
    bool stayedOpen[2] = {};
    guitest::ScriptThread script([&] {
        const HWND dialog = guitest::needWindow(caption);
        for (int i = 0; i < 2; ++i) {
            guitest::typeInto(dialog, GetDlgItem(dialog, IDC_MORVA_EDITOR_NAME), typed[i]);
            guitest::postClick(dialog, IDOK);
            refused[i] = guitest::answerMessageBox(IDOK);
            stayedOpen[i] = IsWindowVisible(dialog) != FALSE;
        }
        guitest::typeInto(dialog, GetDlgItem(dialog, IDC_MORVA_EDITOR_NAME), L"Why not");
        guitest::clickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, editor.DoModal());
    script.join();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(refused[i].found) << i;
        EXPECT_EQ(L"Only valid file names are supported", refused[i].text);
        EXPECT_EQ(L"", refused[i].caption);
        EXPECT_FALSE(refused[i].hasNo);
        EXPECT_TRUE(stayedOpen[i]) << i;
    }
    EXPECT_EQ(L"Why not", editor.getName());
}

TEST(SeatEditor, ARenameOntoAnExistingUserProfileAsks) {
    ASSERT_TRUE(GUI::createUserProfileFolders());
    const std::wstring taken = GUI::getMorvaProfilePath(L"Editor Test Taken \u00f6", false);
    ASSERT_TRUE(Morva::Profile::writeMorvaProfileToFile(taken, MorvaProfile_2()));
    editortest::RemovedFile removed(taken);

    struct Case {
        const wchar_t* newName;
        bool asks;
    };
    // Only the letter case changes, of any letter: the same file, no question.
    for (const Case& c : {Case{L"Editor Test Taken \u00f6", true}, Case{L"editor test taken \u00f6", false},
                          Case{L"Editor Test Taken \u00d6", false}}) {
        const std::wstring original = c.asks ? L"Mine" : L"Editor Test Taken \u00f6";
        EditMorvaProfileDialog editor(original, profileWith(1.0f, 1.0f));
        guitest::MessageBoxAnswer no;
        guitest::MessageBoxAnswer yes;
        guitest::ScriptThread script([&] {
            const HWND dialog = guitest::needWindow(caption);
            guitest::typeInto(dialog, GetDlgItem(dialog, IDC_MORVA_EDITOR_NAME), c.newName);
            if (c.asks) {
                guitest::postClick(dialog, IDOK);
                no = guitest::answerMessageBox(IDNO);
                guitest::postClick(dialog, IDOK);
                yes = guitest::answerMessageBox(IDYES);
            } else {
                guitest::postClick(dialog, IDOK);
                guitest::noWindowUntil(
                    "the editor to close", [&] { return !IsWindow(dialog); }, dialog);
            }
        });
        ASSERT_EQ(IDOK, editor.DoModal()) << c.newName;
        script.join();
        EXPECT_EQ(c.asks, no.found) << c.newName;
        EXPECT_EQ(c.asks, yes.found) << c.newName;
        if (c.asks) {
            EXPECT_EQ(L"Profile renamed. This name already exists. Overwrite?", no.text);
            EXPECT_TRUE(no.hasYes && no.hasNo);
            EXPECT_EQ(L"", no.caption);
        }
        EXPECT_EQ(c.newName, editor.getName());
    }
}

}  // namespace
