// Cairo execution of draw commands, and drawing a display object into a picture.
#include "platform/CairoRenderer.h"

#include <cairo.h>

#include <algorithm>

#include "platform/DisplayObject.h"

namespace pb {

void CairoRenderer::render(const RenderList& list, BitmapData& target) {
    if (target.disposed()) return;
    cairo_t* cr = cairo_create(target.surface());
    for (const DrawCommand& cmd : list.commands) {
        if (!cmd.bitmap || cmd.bitmap->disposed() || cmd.source.isEmpty()) continue;
        // A singular matrix shows nothing and would put the context in an error state.
        if (std::fabs(cmd.matrix.determinant()) < 1e-12) continue;
        BitmapDataPtr src = cmd.bitmap;
        Rect s = cmd.source;
        Matrix m = cmd.matrix;
        double alpha = std::clamp(cmd.alpha, 0.0, 1.0);
        if (src.get() == &target) src = src->clone();  // drawing a picture into itself reads the old pixels
        tints_.apply(cmd.color, src, s, m, alpha);
        if (alpha <= 0) continue;
        cairo_save(cr);
        if (!cmd.clip.empty()) {
            cairo_new_path(cr);
            cairo_move_to(cr, cmd.clip[0].x, cmd.clip[0].y);
            for (size_t i = 1; i < cmd.clip.size(); ++i) cairo_line_to(cr, cmd.clip[i].x, cmd.clip[i].y);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_set_matrix(cr, &cm);
        cairo_surface_t* sub = nullptr;
        if (s == src->rect()) {
            cairo_set_source_surface(cr, src->surface(), 0, 0);
        } else {
            // A part of the picture as a surface of its own, so smoothing never reads past its edges.
            sub = cairo_surface_create_for_rectangle(src->surface(), s.x, s.y, s.width, s.height);
            cairo_set_source_surface(cr, sub, s.x, s.y);
        }
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 cmd.smoothing || smoothAll_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        if (sub) cairo_surface_destroy(sub);
    }
    cairo_destroy(cr);
    tints_.endFrame();
    target.markChanged();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* ct, const Rect* clip,
                      bool smoothing) {
    if (!surface_) return;
    RenderState st;
    st.matrix = matrix;
    if (ct) {
        st.color = *ct;
        st.alpha = ct->alphaMultiplier;
        st.color.alphaMultiplier = 1;
    }
    if (clip) {
        if (clip->isEmpty()) return;
        st.clip = RenderList::quad(*clip, Matrix{});
    }
    RenderList list;
    // Drawn in its content coordinates: its own transform, alpha and colour are left out.
    source.collect(list, st, true);
    CairoRenderer r;
    r.setSmoothAll(smoothing);
    r.render(list, *this);
}

}  // namespace pb
