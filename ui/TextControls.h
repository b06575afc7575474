// Texts, pictures and areas.
#pragma once
#include "ui/MControl.h"
#include <memory>
#include <string>
#include <string_view>

namespace Tessel {

namespace detail {
class ArtAhead;
}

class MText : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MText";
    MText(MDialog& dialog, int id, std::u16string_view className = kClassName);
    void Paint(detail::Canvas& canvas) override;
    bool IsPassive() const override { return true; }
    // An empty text says nothing and is left out.
    AccessRole AccessibleRole() const override {
        return GetTitle().empty() ? AccessRole::kDecoration : AccessRole::kText;
    }
};

// A skin image, or the toolkit's own drawing of it when the file is absent.
class MPicture : public MControl {
public:
    static constexpr std::u16string_view kClassName = u"MPicture";
    MPicture(MDialog& dialog, int id, std::u16string_view className = kClassName);
    ~MPicture() override;
    void SetImage(std::u16string_view file);
    const std::u16string& GetImage() const { return image_; }
    // The image's natural size; {0, 0} without an image.
    MSize GetImageSize() const;
    void Paint(detail::Canvas& canvas) override;
    bool IsPassive() const override { return true; }
    // A picture is read only when a page named it; otherwise it is the look.
    AccessRole AccessibleRole() const override {
        return ExplicitAccessibleName().empty() && GetTooltip().empty() ? AccessRole::kDecoration
                                                                        : AccessRole::kPicture;
    }

protected:
    void OnGeometryChanged() override;

    std::u16string image_;
    // Whether Paint draws the art of image_ (an animation draws its own).
    bool drawsArt_ = true;

private:
    void PlanArt();

    std::unique_ptr<detail::ArtAhead> ahead_;
};

// An animated picture: the frames of a GIF skin file, or a spinning arc.
class CGifPicture : public MPicture {
public:
    static constexpr std::u16string_view kClassName = u"CGifPicture";
    CGifPicture(MDialog& dialog, int id);
    ~CGifPicture() override;
    // run: animate; loopOnce: stop after one pass.
    void SetRunState(bool run, bool loopOnce);
    bool IsRunning() const { return running_; }
    int GetFrame() const { return frame_; }
    void OnTick() override;
    void Paint(detail::Canvas& canvas) override;
    AccessRole AccessibleRole() const override { return AccessRole::kAnimation; }

private:
    bool running_ = false;
    bool loopOnce_ = false;
    int frame_ = 0;
    int frameCount_ = 0;
    struct Movie;
    Movie* movie_ = nullptr;
};

// A filled area (also a container for other controls).
class CArea : public MControl {
public:
    static constexpr std::u16string_view kClassName = u"CArea";
    CArea(MDialog& dialog, int id, std::u16string_view className = kClassName);
    // 0xAARRGGBB; 0 draws nothing.
    void SetBkColor(uint32_t argb);
    uint32_t GetBkColor() const { return color_; }
    void SetBorderColor(uint32_t argb);
    void Paint(detail::Canvas& canvas) override;
    bool IsPassive() const override { return true; }
    AccessRole AccessibleRole() const override { return AccessRole::kGroup; }

protected:
    uint32_t color_ = 0;
    uint32_t border_ = 0;
    int radius_ = 0;
};

class CRoundArea : public CArea {
public:
    static constexpr std::u16string_view kClassName = u"CRoundArea";
    CRoundArea(MDialog& dialog, int id);
    void SetRadius(int radius);
};

} // namespace Tessel
