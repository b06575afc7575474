#include "app/WriteOutcome.h"

#include "device/WorkerWindow.h"
#include "i18n/Language.h"
#include "platform/Text.h"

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
    // What the mouse took came from a store that did not keep the changes.
    if (AllWentThrough(outcome) && storeProblem.empty()) {
        said.message = LookUpText(apply ? kTextApplied : kTextDefaultsWritten);
        said.complete = true;
        return said;
    }
    if (!AllWentThrough(outcome)) {
        said.message = LookUpText(apply ? kTextWriteIncomplete : kTextDefaultsIncomplete);
        if (!outcome.macrosLeftOut.empty())
            said.message +=
                u"\n" + FormatText(LookUpText(kTextMacrosLeftOut),
                                   {static_cast<int64_t>(outcome.macrosLeftOut.size())});
        if (!outcome.buttonsDefaulted.empty())
            said.message += u"\n" + Format(LookUpText(kTextButtonsDefaulted),
                                           ButtonListText(outcome.buttonsDefaulted));
    }
    if (!storeProblem.empty())
        said.message += (said.message.empty() ? u"" : u"\n") + std::u16string(storeProblem);
    return said;
}

} // namespace tq
