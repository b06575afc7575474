#include "ui/CRecordList.h"

#include "ui/MDialog.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/RowList.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <algorithm>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

constexpr int kRowHeight = 28;
constexpr int kPauseType = 1; // its value is a wait in milliseconds

} // namespace

class CRecordList::Rows : public detail::RowSource {
public:
    explicit Rows(CRecordList& owner) : owner_(owner) {}
    int RowCount() const override { return owner_.GetItemCount(); }
    QString RowText(int row) const override {
        const RecordItem& item = owner_.items_[static_cast<size_t>(row)];
        std::u16string spoken = owner_.speech_ ? owner_.speech_(item, ElapsedBefore(row)) : u"";
        return QString::number(row + 1) + u' ' +
               detail::ToQString(spoken.empty() ? item.text : spoken);
    }
    void PaintRow(QPainter& p, const QRect& rect, int row, bool selected, bool hover) override {
        const RecordItem& item = owner_.items_[static_cast<size_t>(row)];
        if (selected || hover) {
            p.setPen(Qt::NoPen);
            p.setBrush(selected ? Argb(0x553D9BE9) : Argb(theme::kControlHover));
            p.drawRoundedRect(QRectF(rect).adjusted(2, 1, -2, -1), 4, 4);
        }
        p.setFont(detail::MakeFont(owner_.GetFontName(), owner_.GetFontWidth()));
        const int w = rect.width();
        const QRect number(rect.left() + 6, rect.top(), w * 18 / 100, rect.height());
        const QRect action(number.right() + 4, rect.top(), w * 52 / 100, rect.height());
        const QRect time(action.right() + 4, rect.top(), rect.right() - action.right() - 10,
                         rect.height());
        p.setPen(Argb(theme::kTextDim));
        p.drawText(number, Qt::AlignLeft | Qt::AlignVCenter, QString::number(row + 1));
        p.setPen(selected                  ? QColor(Qt::white)
                 : item.type == kPauseType ? Argb(theme::kTextDim)
                                           : Argb(owner_.GetTextColor()));
        const QString text = detail::ToQString(item.text);
        p.drawText(action, Qt::AlignLeft | Qt::AlignVCenter,
                   detail::FitText(owner_, p.fontMetrics(), text, action.width()));
        p.setPen(Argb(theme::kTextDim));
        p.drawText(time, Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(ElapsedBefore(row)) + QStringLiteral(" ms"));
    }
    void RowChosen(int row) override { owner_.Notify(kNotifyClick, row); }
    void ContextRequested(QPoint local) override {
        const QPoint screen = list->mapToGlobal(local);
        owner_.contextPoint_ = {screen.x(), screen.y()};
        owner_.Notify(kNotifyContextMenu, owner_.GetCurSel());
    }
    // The time column: the pauses before the row, summed.
    int64_t ElapsedBefore(int row) const {
        int64_t sum = 0;
        for (int i = 0; i < row; ++i) {
            const RecordItem& item = owner_.items_[static_cast<size_t>(i)];
            if (item.type == kPauseType)
                sum += item.value;
        }
        return sum;
    }

    CRecordList& owner_;
    detail::RowList* list = nullptr;
};

CRecordList::CRecordList(MDialog& dialog, int id)
    : MControlFont(dialog, id, kClassName), rows_(std::make_unique<Rows>(*this)) {
    SetFontWidth(13);
}

CRecordList::~CRecordList() = default;

void CRecordList::OnAttached() {
    rows_->list = new detail::RowList(*rows_, Widget(), kRowHeight);
    detail::MakeAccessibleList(*rows_->list, detail::ToQString(accessibleName_));
    OnGeometryChanged();
}

void CRecordList::OnGeometryChanged() {
    if (rows_->list != nullptr)
        rows_->list->setGeometry(Widget()->rect().adjusted(2, 2, -2, -2));
}

void CRecordList::Paint(detail::Canvas& canvas) {
    (void)canvas; // the rows draw themselves; the panel behind is the page's
}

void CRecordList::SetAccessibleName(std::u16string_view name) {
    accessibleName_ = name;
    if (rows_->list != nullptr)
        detail::MakeAccessibleList(*rows_->list, detail::ToQString(name));
}

void CRecordList::SetRecordSpeech(RecordSpeech speech) {
    speech_ = std::move(speech);
    Changed();
}

void CRecordList::Changed() {
    if (rows_->list != nullptr)
        rows_->list->RowsChanged();
}

int CRecordList::InsertString(int index, std::u16string_view text, int32_t type, int32_t value,
                              int32_t timestamp) {
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    const int selected = GetCurSel();
    items_.insert(items_.begin() + index, {std::u16string(text), type, value, timestamp});
    if (selected >= index && rows_->list != nullptr)
        rows_->list->SetSelected(selected + 1);
    Changed();
    return index;
}

void CRecordList::ResetContent() {
    items_.clear();
    if (rows_->list != nullptr)
        rows_->list->SetSelected(-1);
    Changed();
}

void CRecordList::SetRecords(std::vector<RecordItem> items) {
    items_ = std::move(items);
    if (rows_->list != nullptr)
        rows_->list->SetSelected(-1);
    Changed();
}

bool CRecordList::GetRecordInfo(int position, RecordItem& item) const {
    if (position < 0 || position >= GetItemCount())
        return false;
    item = items_[static_cast<size_t>(position)];
    return true;
}

int CRecordList::GetCurSel() const {
    return rows_->list != nullptr ? rows_->list->Selected() : -1;
}

bool CRecordList::SetCurSel(int position) {
    if (position < -1 || position >= GetItemCount() || rows_->list == nullptr)
        return false;
    rows_->list->SetSelected(position);
    return true;
}

void CRecordList::EnsureVisible(int position) {
    if (rows_->list != nullptr)
        rows_->list->EnsureVisible(position);
}

void CRecordList::Choose(int position) {
    if (!IsEnabled() || position < 0 || position >= GetItemCount() || position == GetCurSel())
        return;
    SetCurSel(position);
    Notify(kNotifyClick, position);
}

} // namespace Tessel
