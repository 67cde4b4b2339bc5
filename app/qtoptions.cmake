# The count of the program's own arguments, without Qt: the program links it, and so
# does the fuzz build, which has no Qt.
add_library(qtoptions STATIC ${PROJECT_SOURCE_DIR}/app/qtoptions.h ${PROJECT_SOURCE_DIR}/app/qtoptions.cpp)
target_include_directories(qtoptions PUBLIC ${PROJECT_SOURCE_DIR})
