# The picture decoders: Qt Gui and libjpeg only, tested on their own. Also
# included by fuzz/, whose build tree leaves the window program out.
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(JPEG REQUIRED)
add_library(imagenes STATIC ${CMAKE_CURRENT_LIST_DIR}/Imagenes.cpp)
target_include_directories(imagenes PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(imagenes PUBLIC Qt6::Gui excepciones PRIVATE JPEG::JPEG)
target_compile_definitions(imagenes PUBLIC QT_NO_CONTEXTLESS_CONNECT QT_DISABLE_DEPRECATED_UP_TO=0x060400)
target_compile_options(imagenes PRIVATE ${BRASOL_WARNINGS})
