; kept as it is
# also kept

  [ Fabrikon\Langs ]  
  CurLang = 950 
not an entry
[fabrikon\langs]
curlang=437
[Fabrikon\Settings]
LastFolder=a\\b\nc\rd\x01\q\x
Name\x3Dwith\x5Bodd\x5D=v
LastFolder=second
