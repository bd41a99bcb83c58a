# The HUD clock and labels and the tooltips: records, models and pictures, drawn by make_tooltip_records.
set(tooltip_files)
foreach(name _raw.full.Win32/_timer_0.raw _raw.full.Win32/_timer_0.obj.3dx _raw.full.Win32/_labels_0.raw
             _raw.full.Win32/_labels_0.obj.3dx textures/hud_clock.png textures/label_left.png
             textures/label_right.png textures/label_narrator.png _raw.full.Win32/_tooltip_0.raw _raw.full.Win32/_tooltip_0.obj.3dx
             _raw.full.Win32/_tooltip_0.col.3dx _raw.full.Win32/_tooltip_1.raw _raw.full.Win32/_tooltip_1.obj.3dx
             _raw.full.Win32/_tooltip_1.col.3dx textures/tooltip_panel.png textures/tooltip_tab.png
             textures/tooltip_slot_cup.png textures/tooltip_slot_box.png textures/tooltip_item_0.png textures/tooltip_item_1.png
             textures/tooltip_item_2.png textures/tooltip_item_3.png textures/tooltip_watch_place.png
             textures/tooltip_lock.png)
    list(APPEND tooltip_files ${MAIN_STAGE}/${name})
endforeach()
sample_tool_files("Making the HUD and tooltip records" OUTPUTS ${tooltip_files}
    COMMAND make_tooltip_records ${MAIN_STAGE} ${APP_NAME})
