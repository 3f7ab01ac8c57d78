-- The clouds behind the platform's sign, as a background scene; its elements come with the scene editor.
BGScene = {}
