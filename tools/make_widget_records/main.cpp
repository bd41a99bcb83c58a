// make_widget_records RAW_FOLDER TAG
// Writes the widgets' construction files and the layered screens' meshes into the raw folder's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/sample_content/widget_records.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_widget_records RAW_FOLDER TAG\n");
        return 2;
    }
    return WriteSampleFiles("make_widget_records", argv[1], WidgetRecordFiles(argv[2])) ? 0 : 1;
}
