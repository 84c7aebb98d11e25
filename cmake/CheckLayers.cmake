# cmake -DSOURCE_DIR=<top> -P CheckLayers.cmake
# The folders stand in layers and every include points down or stays in its own folder:
# common → content → sound and printing → context → the window folders → app. Sound and printing
# stand side by side, as do the window folders; folders side by side do not include one another,
# and what two of them share belongs in a lower layer.
set(layer_common 0)
set(layer_content 1)
set(layer_sound 2)
set(layer_printing 2)
set(layer_context 3)
set(layer_drills 4)
set(layer_lessons 4)
set(layer_wordbook 4)
set(layer_testpaper 4)
set(layer_app 5)
set(folders common content sound printing context drills lessons wordbook testpaper app)

set(faults "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z]+)/.*$" "\\1" target "${line}")
      if(NOT DEFINED layer_${target} OR target STREQUAL folder)
        continue()
      endif()
      if(NOT layer_${target} LESS layer_${folder})
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(APPEND faults "  ${shown}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "These includes point up or sideways between the folder layers:\n${faults}")
endif()
