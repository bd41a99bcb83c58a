# cmake -DFOLDER=<folder> -DNAME=<what it is> -P PrintFolderSize.cmake: prints the folder's file count and
# size in bytes and MiB.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${FOLDER}/*")
set(total 0)
list(LENGTH files count)
foreach(file ${files})
    file(SIZE "${file}" size)
    math(EXPR total "${total} + ${size}")
endforeach()
math(EXPR mib_tenths "(${total} * 10 + 524288) / 1048576")
math(EXPR mib "${mib_tenths} / 10")
math(EXPR tenth "${mib_tenths} % 10")
message("${NAME}: ${count} files, ${total} bytes (${mib}.${tenth} MiB) in ${FOLDER}")
