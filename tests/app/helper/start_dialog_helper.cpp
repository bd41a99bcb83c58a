// Shows the start dialog on the display it is given and reads back what its drop-down lists show: one
// line per list, "whole" or "cut", then the shown text. Ends the dialog with EXIT. Exit code 0 when every
// list shows its text whole, 1 when one cuts it, 2 when no dialog was shown.
#include "app/select_platform.h"
#include "tests/app/builtin_choice.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
int g_nResult = 2;

void Collect(GtkWidget* widget, std::vector<GtkWidget*>* found)
{
    if (GTK_IS_COMBO_BOX(widget) || GTK_IS_BUTTON(widget))
        found->push_back(widget);
    if (GTK_IS_CONTAINER(widget) && !GTK_IS_COMBO_BOX(widget))
    {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it != nullptr; it = it->next)
            Collect(GTK_WIDGET(it->data), found);
        g_list_free(children);
    }
}

// Once the dialog is on the screen and laid out: each list's width against what its items need.
gboolean Inspect(gpointer)
{
    std::vector<GtkWidget*> widgets;
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it != nullptr; it = it->next)
        if (gtk_widget_get_mapped(GTK_WIDGET(it->data)))
            Collect(GTK_WIDGET(it->data), &widgets);
    g_list_free(windows);
    GtkWidget* exitButton = nullptr;
    int lists = 0;
    bool whole = true;
    for (GtkWidget* widget : widgets)
    {
        if (GTK_IS_BUTTON(widget))
        {
            const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
            if (label != nullptr && std::string(label) == "EXIT")
                exitButton = widget;
            continue;
        }
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(widget, &minimum, &natural);
        const int allocated = gtk_widget_get_allocated_width(widget);
        if (allocated <= 1)
            return G_SOURCE_CONTINUE;
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(widget));
        const bool fits = allocated >= natural;
        std::printf("%s %s\n", fits ? "whole" : "cut", text != nullptr ? text : "");
        g_free(text);
        whole = whole && fits;
        ++lists;
    }
    if (lists == 0 || exitButton == nullptr)
        return G_SOURCE_CONTINUE;
    g_nResult = whole ? 0 : 1;
    gtk_button_clicked(GTK_BUTTON(exitButton));
    return G_SOURCE_REMOVE;
}
} // namespace

int main()
{
    g_timeout_add(50, Inspect, nullptr);
    PlatformChoice choice = BuiltInChoice();
    SelectPlatform(&choice, nullptr, nullptr);
    std::fflush(stdout);
    return g_nResult;
}
