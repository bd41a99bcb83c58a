// The GTK 3 view of a dialog: one window with a widget per control, each
// placed at its control's rectangle.
#include "platform/win32/dialog_state.h"
#include "platform/win32/gtk_owner.h"
#include "platform/win32/gtk_ready.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/utf16.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Show gives the window this name and ApplyCss writes its rules for the same id; if the two
// differ, the dialog loses its font and its tight buttons.
const char kWidgetName[] = "win32-dialog";
// Under this key a widget carries a plain pointer to its CControlWidget, which the layout
// functions read back. The pointer owns nothing; m_listControls does.
const char kControlKey[] = "win32-control";

// A font family name as it may stand in CSS and Pango, without quotes or separators.
std::string FamilyOf(const WCHAR* name)
{
    // A null name gives an empty family, and the sans-serif that follows it in MeasureBaseUnits
    // and ApplyCss then decides the font.
    std::string family = name != nullptr ? Utf16ToUtf8(name) : std::string();
    family.erase(std::remove_if(family.begin(), family.end(),
                                [](char c)
                                { return c == '"' || c == '\\' || c == ',' || c == ';' || c == '}'; }),
                 family.end());
    return family;
}

// Chosen in AddControl when the widget is built, and read by Apply to know which GTK calls fit the
// widget.
enum ControlWidgetKind
{
    WIDGET_BUTTON,
    WIDGET_CHECK,
    WIDGET_GROUP,
    WIDGET_COMBO,
};

class CGtkDialogView;

// Signal handlers and widget data keep this struct's raw address, so it lives on the heap and must
// outlast its widget.
struct CControlWidget
{
    CGtkDialogView* m_pView;
    HWND m_hWnd;
    ControlWidgetKind m_nKind;
    GtkWidget* m_pWidget;
    // Copied from the control's record when the widget is built; Refresh does not read the
    // rectangle again.
    RECT m_rcPlace;
    // True for combo boxes: the height of a Win32 combo box's rectangle covers the dropped list as
    // well, so the closed box takes the height GTK prefers.
    bool m_bNaturalHeight;
    // The model revision last put into the widget; Refresh skips the control while the two are
    // equal.
    uint32_t m_nRevision;
};

// A GtkFixed that gives each child its control's rectangle (no less than the
// child's minimum), and asks for the dialog's client size.
struct DialogPlace
{
    // Must stay the first member: GObject casts between DialogPlace and GtkFixed rely on both
    // starting at the same address.
    GtkFixed m_parent;
    int m_nWidth;
    int m_nHeight;
};

struct DialogPlaceClass
{
    GtkFixedClass m_parentClass;
};

// The macro generates dialog_place_get_type and refers to dialog_place_init and
// dialog_place_class_init by name, so renaming one of them breaks the build.
G_DEFINE_TYPE(DialogPlace, dialog_place, GTK_TYPE_FIXED)

void dialog_place_init(DialogPlace* place)
{
    place->m_nWidth = 0;
    place->m_nHeight = 0;
}

// How much wider than their rectangles the drop-down lists must be to show their longest items whole:
// the whole dialog widens by that much, so that the layout stays as designed.
double HorizontalScale(GtkWidget* widget)
{
    double scale = 1.0;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* it = children; it != nullptr; it = it->next)
    {
        GtkWidget* child = GTK_WIDGET(it->data);
        const CControlWidget* control =
            static_cast<const CControlWidget*>(g_object_get_data(G_OBJECT(child), kControlKey));
        const int width =
            control != nullptr ? static_cast<int>(control->m_rcPlace.right - control->m_rcPlace.left) : 0;
        // Other kinds of control do not widen the dialog, and a width of zero or less must not
        // reach the division below.
        if (control == nullptr || control->m_nKind != WIDGET_COMBO || width <= 0 ||
            !gtk_widget_get_visible(child))
            continue;
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(child, &minimum, &natural);
        // The largest ratio wins: a list 100 pixels wide that prefers 125 gives 1.25. Starting at
        // 1.0 keeps the dialog from shrinking when the lists have room to spare.
        scale = std::max(scale, static_cast<double>(natural) / width);
    }
    // The list is a copy that the caller frees; the widgets in it still belong to the container.
    g_list_free(children);
    return scale;
}

// Rounds up, so a fraction of a pixel is not lost: 33 at scale 1.5 is 49.5 and becomes 50.
int Scaled(LONG value, double scale)
{
    return static_cast<int>(std::ceil(value * scale));
}

// Minimum and natural width are the same, so the window, which cannot be resized, settles on just
// this size. A design 300 wide with a scale of 1.25 asks for 375.
void DialogPlacePreferredWidth(GtkWidget* widget, gint* minimum, gint* natural)
{
    const int width = reinterpret_cast<DialogPlace*>(widget)->m_nWidth;
    *minimum = *natural = Scaled(width, HorizontalScale(widget));
}

// The height is the designed one, since the widening for long items is horizontal.
void DialogPlacePreferredHeight(GtkWidget* widget, gint* minimum, gint* natural)
{
    *minimum = *natural = reinterpret_cast<DialogPlace*>(widget)->m_nHeight;
}

// Takes the scale from the width really given and does not ask HorizontalScale again, so the
// children fit the space even when it is less than was requested. A designed width of 0 counts as
// scale 1.
void DialogPlaceAllocate(GtkWidget* widget, GtkAllocation* allocation)
{
    gtk_widget_set_allocation(widget, allocation);
    const int designed = reinterpret_cast<DialogPlace*>(widget)->m_nWidth;
    const double scale =
        designed > 0 ? std::max(1.0, static_cast<double>(allocation->width) / designed) : 1.0;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* it = children; it != nullptr; it = it->next)
    {
        GtkWidget* child = GTK_WIDGET(it->data);
        const CControlWidget* control =
            static_cast<const CControlWidget*>(g_object_get_data(G_OBJECT(child), kControlKey));
        if (control == nullptr || !gtk_widget_get_visible(child))
            continue;
        GtkRequisition minimum, natural;
        // GTK expects a widget to be asked for its size before it is allocated one; the answers
        // also set the lower limits below.
        gtk_widget_get_preferred_size(child, &minimum, &natural);
        const RECT& place = control->m_rcPlace;
        GtkAllocation box;
        // A GtkFixed has no window of its own by default, so children are placed in the
        // coordinates of the parent's allocation and need its origin added.
        box.x = allocation->x + Scaled(place.left, scale);
        box.y = allocation->y + place.top;
        // Scaling both edges instead of the width keeps neighbours touching. At scale 1.5, edges
        // 11 and 34 become 17 and 51, a width of 34; scaling the width 23 would give 35 and
        // overlap a neighbour that starts at 34 by one pixel.
        box.width = std::max(Scaled(place.right, scale) - Scaled(place.left, scale), minimum.width);
        box.height = control->m_bNaturalHeight
                         ? natural.height
                         : std::max(static_cast<int>(place.bottom - place.top), minimum.height);
        gtk_widget_size_allocate(child, &box);
    }
    g_list_free(children);
}

// These replace GtkFixed's own functions and do not call them, which is why DialogPlaceAllocate
// has to store the widget's allocation itself.
void dialog_place_class_init(DialogPlaceClass* placeClass)
{
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(placeClass);
    widgetClass->get_preferred_width = DialogPlacePreferredWidth;
    widgetClass->get_preferred_height = DialogPlacePreferredHeight;
    widgetClass->size_allocate = DialogPlaceAllocate;
}

// The model in the window records is the authority. GTK signals arriving in Pump are sent on as
// control messages, and Refresh then copies the outcome back to the widgets. The handlers hold raw
// pointers to the view, so it must not move or die before its window.
class CGtkDialogView final : public CDialogView
{
public:
    // Measures the font without building a window, so BaseUnits can answer before Show. A font
    // size below 1 is raised to 1.
    explicit CGtkDialogView(const DialogTemplate& dialogTemplate)
        : m_szFamily(FamilyOf(dialogTemplate.m_szFontName)),
          m_nFontSize(std::max<int>(dialogTemplate.m_nFontSize, 1)), m_nStyle(dialogTemplate.m_nStyle)
    {
        MeasureBaseUnits();
    }

    ~CGtkDialogView() override
    {
        // The window goes first: its signal handlers point to this view and to the entries of
        // m_listControls, which are released after this body.
        if (m_pWindow != nullptr)
            gtk_widget_destroy(m_pWindow);
        if (m_pCss != nullptr)
        {
            // The provider was added for the whole screen and would stay in force there after the
            // dialog is gone.
            gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(),
                                                         GTK_STYLE_PROVIDER(m_pCss));
            g_object_unref(m_pCss);
        }
        // Works off what the destruction left queued, as Pump will not run for this view again.
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
    }

    DialogBaseUnits BaseUnits() const override { return m_units; }

    // Returns false before anything is built when the dialog is not a live window. The order
    // matters: widgets are created empty, filled by Refresh, and then shown.
    bool Show(HWND dialog, HWND owner) override
    {
        CUserWindow* record = LocalWindow(dialog);
        if (record == nullptr)
            return false;
        m_hDialog = dialog;
        ApplyCss();
        m_pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_set_name(m_pWindow, kWidgetName);
        // With resizing off, the window takes the size that DialogPlace requests.
        gtk_window_set_resizable(GTK_WINDOW(m_pWindow), FALSE);
        gtk_window_set_modal(GTK_WINDOW(m_pWindow), TRUE);
        gtk_window_set_type_hint(GTK_WINDOW(m_pWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
        if ((m_nStyle & DS_CENTER) != 0)
            gtk_window_set_position(GTK_WINDOW(m_pWindow), GTK_WIN_POS_CENTER);
        g_signal_connect(m_pWindow, "delete-event", G_CALLBACK(OnDelete), this);
        g_signal_connect(m_pWindow, "key-press-event", G_CALLBACK(OnKey), this);

        DialogPlace* place = static_cast<DialogPlace*>(g_object_new(dialog_place_get_type(), nullptr));
        place->m_nWidth = static_cast<int>(record->m_rcClient.right - record->m_rcClient.left);
        place->m_nHeight = static_cast<int>(record->m_rcClient.bottom - record->m_rcClient.top);
        gtk_container_add(GTK_CONTAINER(m_pWindow), GTK_WIDGET(place));

        // A child with neither button nor combo state gets no widget.
        for (HWND child : record->m_listChildren)
            AddControl(GTK_FIXED(place), child);
        // Fills in labels and list items before the window is shown, so its first layout already
        // knows the longest item.
        Refresh();
        const bool owned = SetGtkWindowOwner(GTK_WINDOW(m_pWindow), owner);
        // The first default push button wins. Button types are numbers within BS_TYPEMASK and not
        // separate flags, hence the masked comparison.
        GtkWidget* defaultButton = nullptr;
        for (const auto& control : m_listControls)
            if (control->m_nKind == WIDGET_BUTTON && defaultButton == nullptr &&
                (LocalWindow(control->m_hWnd)->m_nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                defaultButton = control->m_pWidget;
        gtk_widget_show_all(m_pWindow);
        if (owned)
            gtk_window_present(GTK_WINDOW(m_pWindow));
        if (defaultButton != nullptr)
        {
            // GTK accepts a widget as the window's default only once it is marked as able to be
            // one.
            gtk_widget_set_can_default(defaultButton, TRUE);
            gtk_window_set_default(GTK_WINDOW(m_pWindow), defaultButton);
            gtk_widget_grab_focus(defaultButton);
        }
        return true;
    }

    bool Pump() override
    {
        bool busy = false;
        while (gtk_events_pending())
        {
            // FALSE keeps the iteration from waiting when nothing is left to do.
            gtk_main_iteration_do(FALSE);
            busy = true;
        }
        return busy;
    }

    // Does nothing once the dialog's window is gone, which a message sent from a handler may have
    // brought about.
    void Refresh() override
    {
        const CUserWindow* dialog = LocalWindow(m_hDialog);
        if (dialog == nullptr || m_pWindow == nullptr)
            return;
        // Setting a toggle or a combo row from code emits the same signals as the user does; the
        // flag makes the handlers ignore them, so a refresh does not become a click.
        m_bSyncing = true;
        const std::string title = Utf16ToUtf8(dialog->m_szText);
        // The title has no revision of its own, so the text last shown is compared.
        if (title != m_szTitle)
        {
            m_szTitle = title;
            gtk_window_set_title(GTK_WINDOW(m_pWindow), title.c_str());
        }
        for (auto& control : m_listControls)
        {
            // Revisions are compared for equality and not for order. That lets AddControl and
            // OnClicked force an update by storing the complement, which differs from any value:
            // for revision 5 it is 4294967290.
            const CControlState* state = ControlStateOf(control->m_hWnd);
            if (state == nullptr || state->m_nRevision == control->m_nRevision)
                continue;
            control->m_nRevision = state->m_nRevision;
            Apply(*control);
        }
        m_bSyncing = false;
    }

private:
    // The sample holds 52 letters, so width / 26 is twice the average, and adding 1 before halving
    // rounds it. A width of 312 gives 12, then 13 / 2 = 6. An empty measurement leaves
    // DEFAULT_BASE_UNITS in place.
    void MeasureBaseUnits()
    {
        PangoContext* context = gdk_pango_context_get();
        const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
        // GDK reports -1 when no resolution is set; Pango then keeps its default.
        if (resolution > 0)
            pango_cairo_context_set_resolution(context, resolution);
        PangoFontDescription* font = pango_font_description_new();
        // Family and size must match those in ApplyCss, or rectangles computed from these units
        // would not fit the text drawn in them.
        pango_font_description_set_family(font, (m_szFamily + ",sans-serif").c_str());
        // Pango counts in 1024ths of a point: size 8 is passed as 8192.
        pango_font_description_set_size(font, m_nFontSize * PANGO_SCALE);
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
        g_object_unref(layout);
        pango_font_description_free(font);
        g_object_unref(context);
        // The average width of a letter, rounded, and the line height.
        if (width > 0 && height > 0)
            m_units = DialogBaseUnits{(width / 26 + 1) / 2, height};
    }

    void ApplyCss()
    {
        // The id limits both rules to this kind of window, although the provider serves the whole
        // screen. The second rule removes the theme's padding and minimum sizes, which could make
        // buttons larger than their rectangles.
        const std::string css = std::string("#") + kWidgetName + ", #" + kWidgetName +
                                " * { font-family: \"" + m_szFamily +
                                "\", sans-serif; font-size: " + std::to_string(m_nFontSize) + "pt; }\n#" +
                                kWidgetName + " button { padding: 1px 3px; min-height: 0; min-width: 0; }\n";
        m_pCss = gtk_css_provider_new();
        gtk_css_provider_load_from_data(m_pCss, css.c_str(), -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(m_pCss),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }

    void AddControl(GtkFixed* place, HWND child)
    {
        const CUserWindow* record = LocalWindow(child);
        const CControlState* state = ControlStateOf(child);
        if (record == nullptr || state == nullptr)
            return;
        const DWORD style = record->m_nStyle;
        // Starts as a push button, which the last branch below relies on. Moving the pointer into
        // the list later leaves the struct at the address given to the signals.
        std::unique_ptr<CControlWidget> control(
            new CControlWidget{this, child, WIDGET_BUTTON, nullptr, record->m_rcClient, false, 0});
        // The class is tested before the style, because the low style bits of a combo box have
        // other meanings than a button's type.
        if (SameClassName(record->m_szClassName, COMBOBOX_CLASS_NAME))
        {
            control->m_nKind = WIDGET_COMBO;
            control->m_bNaturalHeight = true;
            control->m_pWidget = gtk_combo_box_text_new();
            // The dialog widens for the longest item; where the screen cannot hold it, the text is cut.
            GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(control->m_pWidget));
            for (GList* it = cells; it != nullptr; it = it->next)
                g_object_set(it->data, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
            g_list_free(cells);
            g_signal_connect(control->m_pWidget, "changed", G_CALLBACK(OnChanged), control.get());
        }
        else if ((style & BS_TYPEMASK) == BS_GROUPBOX)
        {
            control->m_nKind = WIDGET_GROUP;
            control->m_pWidget = gtk_frame_new(nullptr);
        }
        else if ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        {
            // Both widgets are GtkToggleButtons, so Apply can treat the push-like form and the
            // plain check box alike.
            control->m_nKind = WIDGET_CHECK;
            control->m_pWidget = (style & BS_PUSHLIKE) != 0 ? gtk_toggle_button_new_with_label("")
                                                            : gtk_check_button_new_with_label("");
            g_signal_connect(control->m_pWidget, "clicked", G_CALLBACK(OnClicked), control.get());
        }
        else
        {
            control->m_pWidget = gtk_button_new_with_label("");
            g_signal_connect(control->m_pWidget, "clicked", G_CALLBACK(OnClicked), control.get());
        }
        if (control->m_nKind != WIDGET_COMBO && control->m_nKind != WIDGET_GROUP)
            if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(control->m_pWidget)))
                if (GTK_IS_LABEL(label))
                    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        g_object_set_data(G_OBJECT(control->m_pWidget), kControlKey, control.get());
        gtk_fixed_put(place, control->m_pWidget, record->m_rcClient.left, record->m_rcClient.top);
        // Shown by the next Refresh.
        control->m_nRevision = ~state->m_nRevision;
        m_listControls.push_back(std::move(control));
    }

    // Must run under m_bSyncing, as it does from Refresh, since the setters below can emit
    // signals.
    void Apply(CControlWidget& control)
    {
        const CUserWindow* record = LocalWindow(control.m_hWnd);
        if (record == nullptr)
            return;
        gtk_widget_set_sensitive(control.m_pWidget, (record->m_nStyle & WS_DISABLED) == 0);
        const std::string text = Utf16ToUtf8(record->m_szText);
        switch (control.m_nKind)
        {
        case WIDGET_GROUP:
            gtk_frame_set_label(GTK_FRAME(control.m_pWidget), text.c_str());
            break;
        case WIDGET_BUTTON:
            gtk_button_set_label(GTK_BUTTON(control.m_pWidget), text.c_str());
            break;
        case WIDGET_CHECK:
            gtk_button_set_label(GTK_BUTTON(control.m_pWidget), text.c_str());
            if (const CButtonState* button = ButtonStateOf(control.m_hWnd))
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control.m_pWidget),
                                             button->m_nCheck == BST_CHECKED);
            break;
        case WIDGET_COMBO:
            if (const CComboState* combo = ComboStateOf(control.m_hWnd))
            {
                GtkComboBoxText* box = GTK_COMBO_BOX_TEXT(control.m_pWidget);
                // The list is rebuilt whole, and the selection comes last because its row must
                // exist. CB_ERR is -1, which GTK reads as no active row.
                gtk_combo_box_text_remove_all(box);
                for (const CComboItem& item : combo->m_listItems)
                    gtk_combo_box_text_append_text(box, Utf16ToUtf8(item.m_szText).c_str());
                gtk_combo_box_set_active(GTK_COMBO_BOX(box), combo->m_nSelected);
            }
            break;
        }
    }

    // The close box and Escape close the dialog the Win32 way.
    void Close()
    {
        // Sent, not posted, so the dialog has dealt with the message before Refresh looks at the
        // model.
        SendMessageW(m_hDialog, WM_CLOSE, 0, 0);
        Refresh();
    }

    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
    {
        static_cast<CGtkDialogView*>(data)->Close();
        // TRUE stops GTK from destroying the window by itself; the destructor does that.
        return TRUE;
    }

    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        // Other keys go on to GTK, which handles focus movement and the default button.
        if (event->keyval != GDK_KEY_Escape)
            return FALSE;
        static_cast<CGtkDialogView*>(data)->Close();
        return TRUE;
    }

    static void OnClicked(GtkButton*, gpointer data)
    {
        CControlWidget* control = static_cast<CControlWidget*>(data);
        CGtkDialogView* view = control->m_pView;
        if (view->m_bSyncing)
            return;
        // GTK has already flipped a toggle when this handler runs, while the model makes its own
        // change in answer to BM_CLICK. Applying the model again afterwards settles the two.
        SendMessageW(control->m_hWnd, BM_CLICK, 0, 0);
        // A click that the model did not take shows the model's state again.
        if (const CControlState* state = ControlStateOf(control->m_hWnd))
            control->m_nRevision = ~state->m_nRevision;
        view->Refresh();
    }

    static void OnChanged(GtkComboBox* box, gpointer data)
    {
        CControlWidget* control = static_cast<CControlWidget*>(data);
        CGtkDialogView* view = control->m_pView;
        if (view->m_bSyncing)
            return;
        // The selection is stored first so that the parent, when notified, reads the new one.
        // CB_SETCURSEL by itself does not notify the parent in Win32, hence the separate call.
        SendMessageW(control->m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(gtk_combo_box_get_active(box)), 0);
        NotifyParent(control->m_hWnd, CBN_SELCHANGE);
        view->Refresh();
    }

    std::string m_szFamily;
    int m_nFontSize;
    DWORD m_nStyle;
    DialogBaseUnits m_units = DEFAULT_BASE_UNITS;
    HWND m_hDialog = nullptr;
    GtkWidget* m_pWindow = nullptr;
    GtkCssProvider* m_pCss = nullptr;
    std::string m_szTitle;
    // Owns what the widgets and signal handlers point to, so entries must stay until the window is
    // destroyed.
    std::vector<std::unique_ptr<CControlWidget>> m_listControls;
    bool m_bSyncing = false;
};
} // namespace

std::unique_ptr<CDialogView> OpenDialogView(const DialogTemplate& dialogTemplate)
{
    // The headless test comes first, so GTK is not asked for at all in that case.
    if (IsHeadlessVideo() || !GtkReady())
        return nullptr;
    return std::unique_ptr<CDialogView>(new CGtkDialogView(dialogTemplate));
}
