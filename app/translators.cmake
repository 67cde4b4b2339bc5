# Which translation the UI-language argument picks, and the translators that load it from
# the compiled translations (translations/, target translations).
add_library(translators STATIC
  ${CMAKE_CURRENT_LIST_DIR}/languagechoice.h
  ${CMAKE_CURRENT_LIST_DIR}/languagechoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translators.h
  ${CMAKE_CURRENT_LIST_DIR}/translators.cpp
)
target_include_directories(translators PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(translators PUBLIC Qt::Core PRIVATE translations)
