#include "app/WriteOutcome.h"

#include "app/NotKeptText.h"
#include "app/ReadGapText.h"
#include "device/WorkerWindow.h"
#include "i18n/Language.h"
#include "platform/Text.h"

#include <algorithm>

namespace tq {

namespace {

constexpr int32_t kTitleApply = 115;
constexpr int32_t kTitleDefaults = 112;
constexpr int32_t kTextApplied = 210;
constexpr int32_t kTextDefaultsWritten = 212;

} // namespace

WriteOutcome DescribeWriteOutcome(int32_t kind, const DeviceResult& outcome,
                                  std::u16string_view storeProblem) {
    const bool apply = kind == kWriteDoneApply;
    WriteOutcome said;
    said.title = LookUpText(apply ? kTitleApply : kTitleDefaults);
    // Each cause alone when it is the only one: the connection is blamed
    // only for exchanges the mouse did not answer. What the mouse took came
    // from a store that did not keep the changes when the store has a problem.
    const auto add = [&said](const std::u16string& line) {
        if (!line.empty())
            said.message += (said.message.empty() ? u"" : u"\n") + line;
    };
    if (outcome.unanswered > 0)
        add(LookUpText(apply ? kTextWriteIncomplete : kTextDefaultsIncomplete));
    if (!outcome.macrosLeftOut.empty())
        add(FormatText(LookUpText(kTextMacrosLeftOut),
                       {static_cast<int64_t>(outcome.macrosLeftOut.size())}));
    if (!outcome.buttonsDefaulted.empty())
        add(Format(LookUpText(kTextButtonsDefaulted), ButtonListText(outcome.buttonsDefaulted)));
    if (outcome.unchecked > 0)
        add(LookUpText(kTextWritesUnchecked));
    add(NotKeptLines(outcome.notKept));
    if (std::any_of(outcome.notKept.begin(), outcome.notKept.end(),
                    [](const NotKept& field) { return field.stored; }))
        add(LookUpText(kTextMouseValuesKept));
    if (outcome.imageStale)
        add(LookUpText(kTextImageStale));
    add(std::u16string(storeProblem));
    if (said.message.empty()) {
        said.message = LookUpText(apply ? kTextApplied : kTextDefaultsWritten);
        said.complete = true;
    }
    return said;
}

void MarkWhatTheMouseLacks(UnsentChanges& unsent, const DeviceResult& outcome,
                           std::optional<int32_t> profile, bool imageSent) {
    // A write the mouse did not answer whole may have left the profile's
    // settings off the mouse: the window must not go on saying it holds them.
    if (outcome.unanswered != 0) {
        if (profile)
            unsent.Mark(*profile);
        else
            unsent.MarkAll();
        return;
    }
    if (profile)
        unsent.Written(*profile, imageSent);
    else
        unsent.AllWritten();
    for (const NotKept& field : outcome.notKept)
        if (!field.stored)
            unsent.Mark(field.profile);
}

} // namespace tq
