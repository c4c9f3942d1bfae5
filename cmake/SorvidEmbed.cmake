# Published third-party data that the build converts and embeds: the rCRS, the mt phylogeny with its
# weights, and the YFull tree from which the Y backbone takes its SNP names. None of it is kept in the
# repository. Each file is looked for, in this order, in the folder named by SORVID_PUBLISHED_DATA (a CMake
# or environment variable), in ../shared/data beside the source tree, and at its publisher's address; it is
# taken only when its SHA-256 is the one pinned here. Without a file the build still succeeds and says so;
# the engine that needs it then reports its own load error. Under CI (environment CI=true) a missing file
# stops the configuration.

set(SORVID_MT_PUBLISHER
    "https://raw.githubusercontent.com/genepi/phylotree-rcrs-17/4fc8e791790bc9a19ee3f68f7c1444a17822d23f/src")
set(SORVID_YFULL_PUBLISHER
    "https://raw.githubusercontent.com/YFullTeam/YTree/454d1b825551e9a08020e3df71daf9b9efeb3aa5/ytree")

set(SORVID_SHA256_rcrs.fasta "d166066fe1de9ea37680965c96bfbf07858527269d85c3ca62c78926b2456844")
set(SORVID_SHA256_tree.xml "5490d3756503654001d07ed3a733bcfa8ee9ee225c50cd07c8c4260d239d85b1")
set(SORVID_SHA256_weights.txt "d0962699365c7fe6f0b41f7c1793513fa950597c971c859beeb7dc0e3f8ab92a")
set(SORVID_SHA256_tree_14.02.0.zip "82a3f8355348e47fd13697cb3218021697e1de0d0d57087eeae7c6e40ddedfa8")

set(SORVID_EMBED_DIR "${CMAKE_BINARY_DIR}/generated/embed")

function(_sorvid_published_folder out)
  set(folder "")
  if(DEFINED SORVID_PUBLISHED_DATA AND NOT "${SORVID_PUBLISHED_DATA}" STREQUAL "")
    set(folder "${SORVID_PUBLISHED_DATA}")
  elseif(DEFINED ENV{SORVID_PUBLISHED_DATA} AND NOT "$ENV{SORVID_PUBLISHED_DATA}" STREQUAL "")
    set(folder "$ENV{SORVID_PUBLISHED_DATA}")
  elseif(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/../shared/data")
    get_filename_component(folder "${CMAKE_SOURCE_DIR}/../shared/data" ABSOLUTE)
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Sets out to the path of a verified copy of name, or to "" when none can be had.
function(sorvid_published_file name publisher out)
  set(expected "${SORVID_SHA256_${name}}")
  _sorvid_published_folder(folder)
  set(found "")
  if(folder AND EXISTS "${folder}/${name}")
    file(SHA256 "${folder}/${name}" actual)
    if(actual STREQUAL expected)
      set(found "${folder}/${name}")
    else()
      message(WARNING "Published data: ${folder}/${name} has SHA-256 ${actual}, expected ${expected}; not used.")
    endif()
  endif()
  set(downloaded "${CMAKE_BINARY_DIR}/published-data/${name}")
  if(NOT found AND EXISTS "${downloaded}")
    file(SHA256 "${downloaded}" actual)
    if(actual STREQUAL expected)
      set(found "${downloaded}")
    endif()
  endif()
  if(NOT found)
    file(DOWNLOAD "${publisher}/${name}" "${downloaded}.part" STATUS status TIMEOUT 120 INACTIVITY_TIMEOUT 20)
    list(GET status 0 code)
    list(GET status 1 reason)
    if(code EQUAL 0)
      file(SHA256 "${downloaded}.part" actual)
      if(actual STREQUAL expected)
        file(RENAME "${downloaded}.part" "${downloaded}")
        set(found "${downloaded}")
      else()
        set(reason "it has SHA-256 ${actual}, expected ${expected}")
      endif()
    endif()
    file(REMOVE "${downloaded}.part")
    if(NOT found)
      if(folder)
        set(where "no verified copy in ${folder}")
      else()
        set(where "no folder of published data")
      endif()
      set(text "Published data: ${name} is not available (${where}; download from ${publisher}: ${reason}).")
      if("$ENV{CI}" STREQUAL "true")
        message(FATAL_ERROR "${text}")
      endif()
      message(WARNING "${text} The build goes on without it.")
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Adds the generated source of the embedded mt texts to target, and builds the Y backbone SNP text
# ${SORVID_EMBED_DIR}/y-backbone.txt through the custom target sorvid_y_backbone_text.
function(sorvid_embed_published_data target)
  file(MAKE_DIRECTORY "${SORVID_EMBED_DIR}")
  set(mt_arguments "")
  set(mt_inputs "")
  set(mt_complete TRUE)
  foreach(pair "rcrs;rcrs.fasta" "tree;tree.xml" "weights;weights.txt")
    list(GET pair 0 role)
    list(GET pair 1 name)
    sorvid_published_file("${name}" "${SORVID_MT_PUBLISHER}" path)
    if(path)
      list(APPEND mt_arguments "--${role}" "${path}" "${SORVID_SHA256_${name}}")
      list(APPEND mt_inputs "${path}")
    else()
      set(mt_complete FALSE)
    endif()
  endforeach()
  if(NOT mt_complete)
    message(WARNING "The mitochondrial engine is built without its reference data and will report that it could not load it.")
    set(mt_arguments "")
    set(mt_inputs "")
  endif()
  set(mt_source "${SORVID_EMBED_DIR}/MtEmbeddedData.cpp")
  add_custom_command(
    OUTPUT "${mt_source}"
    COMMAND sorvid-embed mt ${mt_arguments} --out "${mt_source}"
    DEPENDS sorvid-embed ${mt_inputs}
    COMMENT "Converting the mitochondrial reference data"
    VERBATIM)
  target_sources(${target} PRIVATE "${mt_source}")

  set(backbone_list "${CMAKE_SOURCE_DIR}/Resources/haplogroups/backbone.tsv")
  set(backbone_text "${SORVID_EMBED_DIR}/y-backbone.txt")
  sorvid_published_file("tree_14.02.0.zip" "${SORVID_YFULL_PUBLISHER}" yfull)
  set(y_arguments "")
  if(yfull)
    set(y_arguments --yfull "${yfull}" "${SORVID_SHA256_tree_14.02.0.zip}")
  else()
    message(WARNING "The Y backbone SNP text is left empty: the YFull tree is not available.")
  endif()
  add_custom_command(
    OUTPUT "${backbone_text}"
    COMMAND sorvid-embed y-backbone --backbone "${backbone_list}" ${y_arguments} --out "${backbone_text}"
    DEPENDS sorvid-embed "${backbone_list}" ${yfull}
    COMMENT "Selecting the SNP names of the Y backbone"
    VERBATIM)
  add_custom_target(sorvid_y_backbone_text ALL DEPENDS "${backbone_text}")
  set(SORVID_Y_BACKBONE_TEXT "${backbone_text}" PARENT_SCOPE)
endfunction()
