# The header tool runs during the build: kestrane_module calls kestrane_reflect for every module.

set(KESTRANE_HEADER_TOOL ${CMAKE_CURRENT_LIST_DIR}/HeaderTool.py)
file(GLOB KESTRANE_HEADER_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/HeaderTool.py ${CMAKE_CURRENT_LIST_DIR}/headertool/*.py)

# kestrane_reflect(<Module> <ModuleDir> <Headers>)
# Generates <Stem>.generated.h (in an include folder of the module's interface) and <Stem>.gen.cpp
# (compiled into the module) for every header; headers without markup get empty files. Reflected
# classes live in the package "/Script/<Module>". A markup mistake fails the build with file and line.
function(kestrane_reflect NAME DIR HEADERS)
  # Modules without any markup (Core, ...) are left alone.
  set(MARKED FALSE)
  foreach(HEADER ${HEADERS})
    file(STRINGS ${HEADER} MARKUP REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)[ \t]*\\(")
    if(MARKUP)
      set(MARKED TRUE)
      break()
    endif()
  endforeach()
  if(NOT MARKED)
    return()
  endif()
  set(OUT ${CMAKE_BINARY_DIR}/Generated/${NAME})
  set(OUTPUTS)
  set(GEN_SOURCES)
  foreach(HEADER ${HEADERS})
    get_filename_component(STEM ${HEADER} NAME_WE)
    list(APPEND OUTPUTS ${OUT}/Inc/${STEM}.generated.h ${OUT}/${STEM}.gen.cpp)
    list(APPEND GEN_SOURCES ${OUT}/${STEM}.gen.cpp)
  endforeach()
  add_custom_command(
    OUTPUT ${OUTPUTS}
    COMMAND ${Python3_EXECUTABLE} ${KESTRANE_HEADER_TOOL} --module ${NAME} --output ${OUT} ${HEADERS}
    DEPENDS ${HEADERS} ${KESTRANE_HEADER_TOOL_SOURCES}
    COMMENT "Reflecting ${NAME}"
    VERBATIM)
  target_sources(${NAME} PRIVATE ${OUTPUTS})
  target_include_directories(${NAME} PUBLIC ${OUT}/Inc)
endfunction()
